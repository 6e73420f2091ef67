#pragma once

namespace Pemble::Shared {

// Swallows every touch while blocked.
class IInputBlocker {
public:
    virtual ~IInputBlocker() = default;
    virtual void BlockInput() = 0;
    virtual void AllowInput() = 0;
};

}  // namespace Pemble::Shared
