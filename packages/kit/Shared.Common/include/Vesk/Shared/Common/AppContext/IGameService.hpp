#pragma once
#include <Engine/Routine.hpp>

namespace Vesk::Shared::Common {

// A service with a staged start-up: a context runs Initialize as a routine and waits
// until IsInitialized turns true.
class IGameService {
public:
    virtual ~IGameService() = default;
    virtual bool IsInitialized() const = 0;
    virtual Engine::Routine Initialize() = 0;
};

}  // namespace Vesk::Shared::Common
