#pragma once
// The base of services with a staged start-up: Initialize runs OnInitializationStarted,
// then InitializationFlow to its end, then marks the service initialized and runs
// OnInitializationFinished. The context must outlive the service.
#include <Engine/Routine.hpp>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/AppContext/IGameService.hpp"

namespace Vesk::Shared::Common {

class GameService : public IGameService {
public:
    explicit GameService(IContext& context) : context_(context) {}

    bool IsInitialized() const override { return isInitialized_; }
    Engine::Routine Initialize() override;

protected:
    IContext& Context() const noexcept { return context_; }

    virtual void OnInitializationStarted() {}
    virtual Engine::Routine InitializationFlow() = 0;
    virtual void OnInitializationFinished() {}

private:
    IContext& context_;
    bool isInitialized_ = false;
};

}  // namespace Vesk::Shared::Common
