#pragma once
// StartupInitializer: the base of one start-up step (a data asset the runner holds).
//
// A step brings one piece of infrastructure up in Init, an engine routine that may take
// as many frames as it needs, and releases it in Destroy. It reports failure only by
// calling NotifyInitializationError while its routine runs; the runner stops there and
// can later resume through Retry. A routine that throws counts as a failure with the
// exception's text.
//
//   class CacheInitializer final : public Vesk::Bootstrapping::StartupInitializer {
//   public:
//       Engine::Routine Init() override {
//           if (!OpenCache()) {
//               NotifyInitializationError("Cache could not be opened");
//               co_return;
//           }
//           co_yield Engine::WaitUntil{[this] { return CacheReady(); }};
//       }
//       void Destroy() override { CloseCache(); }
//   };
#include <Engine/Routine.hpp>
#include <Runtime/Delegate.hpp>

#include <string>
#include <vector>

#include "Vesk/Bootstrapping/InitializeOrder.hpp"

namespace Vesk::Bootstrapping {

class StartupInitializer {
public:
    using OnInitializedDelegate = ::Runtime::Delegate<void()>;
    using OnInitializationErrorDelegate = ::Runtime::Delegate<void(std::string errorMessage)>;
    using OnWillBeDestroyedDelegate = ::Runtime::Delegate<void()>;
    using OnDestroyedDelegate = ::Runtime::Delegate<void()>;

    virtual ~StartupInitializer() = default;
    StartupInitializer(const StartupInitializer&) = delete;
    StartupInitializer& operator=(const StartupInitializer&) = delete;

    // Raised when the runner has marked the step initialized.
    ::Runtime::Event<> OnInitialized;
    // Raised by NotifyInitializationError with the message.
    ::Runtime::Event<std::string> OnInitializationError;
    // Raised by the runner's tear-down just before and just after the step's Destroy.
    ::Runtime::Event<> OnWillBeDestroyed;
    ::Runtime::Event<> OnDestroyed;

    // True once the step's routine ended without a reported error; false again after
    // tear-down.
    bool IsInitialized() const noexcept { return isInitialized_; }
    // Set by NotifyInitializationError; cleared only by tear-down, so a later
    // successful retry leaves it set.
    bool HasFailedToInitialize() const noexcept { return hasFailedToInitialize_; }

    // The step's start-up routine.
    virtual Engine::Routine Init() = 0;

    // What the runner runs instead of Init when it resumes this step after a failure.
    // The base releases what the failed attempt left (Destroy), waits one frame and
    // runs Init again, so a retried step is only initialized once its work is done.
    virtual Engine::Routine Retry();

    // Releases what the step created. Also called after a failed Init, so it must cope
    // with a partial start. The base does nothing.
    virtual void Destroy() {}

    // Ordering declarations of the step's class; none by default.
    virtual std::vector<InitializeAfterAttribute> InitializeAfter() const { return {}; }
    virtual std::vector<InitializeBeforeAttribute> InitializeBefore() const { return {}; }

protected:
    StartupInitializer() = default;

    void SetIsInitialized(bool initialized) noexcept { isInitialized_ = initialized; }

    // Marks the step failed and raises OnInitializationError with the message. The
    // runner only sees it while the step's routine runs.
    void NotifyInitializationError(const std::string& errorMessage);

private:
    friend class Bootstrapper;

    // The runner's bookkeeping.
    void InitializedInstance();
    void WillDestroyInstance();
    void DestroyedInstance();

    bool isInitialized_ = false;
    bool hasFailedToInitialize_ = false;
};

}  // namespace Vesk::Bootstrapping
