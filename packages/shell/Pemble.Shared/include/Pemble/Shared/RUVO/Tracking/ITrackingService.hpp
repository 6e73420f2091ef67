#pragma once
#include <string>

namespace Vesk::Pemble::Shared {

// The shell's face of the SDK's tracking module: takes one finished event text.
class ITrackingService {
public:
    virtual ~ITrackingService() = default;
    virtual void TrackEvent(const std::string& json) = 0;
};

}  // namespace Vesk::Pemble::Shared
