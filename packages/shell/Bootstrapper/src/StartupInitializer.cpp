#include "Vesk/Bootstrapping/StartupInitializer.hpp"

namespace Vesk::Bootstrapping {

Engine::Routine StartupInitializer::Retry() {
    // Redo the work from a clean state: the failed attempt may have left part of it.
    Destroy();
    co_yield nullptr;
    co_yield Init();
}

void StartupInitializer::NotifyInitializationError(const std::string& errorMessage) {
    hasFailedToInitialize_ = true;
    OnInitializationError.Invoke(errorMessage);
}

void StartupInitializer::InitializedInstance() {
    isInitialized_ = true;
    OnInitialized.Invoke();
}

void StartupInitializer::WillDestroyInstance() {
    OnWillBeDestroyed.Invoke();
    isInitialized_ = false;
    hasFailedToInitialize_ = false;
}

void StartupInitializer::DestroyedInstance() { OnDestroyed.Invoke(); }

}  // namespace Vesk::Bootstrapping
