/*
 * Drives a list of start-up steps through one engine routine and undoes them when the component is
 * destroyed. Awake claims the static instance, builds the type map and starts Run, which yields
 * each step's routine in turn. Reported errors and thrown exceptions both end up as the step's
 * error event, which FailureWatch turns into failedInitializer_. That pointer is the shared state:
 * Run reads it after each step to decide whether to stop, and the next Run, started by Retry,
 * reads it to find the step to resume.
 */
#include "Vesk/Bootstrapping/Bootstrapper.hpp"

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>

#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "GuardedRoutine.hpp"

namespace Vesk::Bootstrapping {

namespace {

// Rethrowing is the only way to look inside an exception_ptr, and the pointer must not be null. An
// object not derived from std::exception has no text, so it gets a fixed one.
std::string DescribeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// Records the running step as failed when it reports an error, for as long as it runs.
// Unsubscribes when the run leaves the step, also when the run routine is stopped.
class FailureWatch {
public:
    FailureWatch(const std::shared_ptr<StartupInitializer>& step,
                 std::shared_ptr<StartupInitializer>& failedInitializer)
        : step_(step), handler_([&failedInitializer, step](std::string) { failedInitializer = step; }) {
        step_->OnInitializationError += handler_;
    }
    ~FailureWatch() { step_->OnInitializationError -= handler_; }
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

private:
    std::shared_ptr<StartupInitializer> step_;
    StartupInitializer::OnInitializationErrorDelegate handler_;
};

}  // namespace

Bootstrapper::Bootstrapper(InitializerList initializers) : initializers_(std::move(initializers)) {}

void Bootstrapper::Awake() {
    // A handle to an already destroyed runner reads as absent, so a new runner may take over. A
    // rejected one returns before it maps or runs its steps.
    if (instance_ && instance_.Get() != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    instance_ = Engine::Ref<Bootstrapper>(this);
    Engine::DontDestroyOnLoad(&gameObject());

    BuildInitializersMap();
    if (!OnInitializersMapReady.Empty()) {
        OnInitializersMapReady.Invoke();
    }
    runRoutine_ = StartCoroutine(Run());
}

void Bootstrapper::BuildInitializersMap() {
    initializersMap_.clear();
    std::unordered_map<std::type_index, std::size_t> firstIndex;
    for (std::size_t index = 0; index < initializers_.size(); ++index) {
        const std::shared_ptr<StartupInitializer>& step = initializers_[index];
        if (!step) {
            continue;
        }
        // Dereferencing gives the dynamic type, which is the key GetInitializer<T> looks up.
        const std::type_index type(typeid(*step));
        const auto [entry, added] = firstIndex.emplace(type, index);
        if (!added) {
            // One step per class: lookups by type could not tell the two apart.
            Engine::Debug::LogError(fmt::format("Bootstrapper: start-up steps {} and {} are of the same class; "
                                                "GetInitializer returns the first",
                                                entry->second, index),
                                    this);
            // Only the map ignores the duplicate. With one class at indices 1 and 4, lookups
            // return step 1, but Run still runs both.
            continue;
        }
        initializersMap_.emplace(type, step);
    }
}

// The handler holds the step by reference, so the caller must keep the step alive until the
// routine ends; Run does so with its local shared pointer. Notifying the step raises the event
// FailureWatch listens to, so a throw stops the run like a reported error.
std::shared_ptr<Engine::IEnumerator> Bootstrapper::MakeGuardedRoutine(StartupInitializer& step, Engine::Routine routine) {
    return std::make_shared<Detail::GuardedRoutine>(std::make_shared<Engine::Routine>(std::move(routine)),
                                                    [this, &step](const std::exception_ptr& error) {
                                                        Engine::Debug::LogException(error, this);
                                                        step.NotifyInitializationError(DescribeException(error));
                                                    });
}

Engine::Routine Bootstrapper::Run() {
    for (std::size_t index = 0; index < initializers_.size(); ++index) {
        const std::shared_ptr<StartupInitializer> step = initializers_[index];
        // Skipping initialized steps is what makes a second run a resume. If B fails in A, B, C,
        // the next run passes over A, calls Retry on B and then Init on C.
        if (!step || step->IsInitialized()) {
            continue;
        }
        {
            // Subscribed before Init or Retry is called, so that an error reported at any point of
            // the routine is recorded.
            const FailureWatch watch(step, failedInitializer_);
            Engine::Routine routine;
            if (step == failedInitializer_) {
                // Cleared before the retry, or the check after the step would still see the old
                // failure and stop a run that had recovered.
                failedInitializer_.reset();
                routine = step->Retry();
            } else {
                routine = step->Init();
            }
            // A step that throws instead of reporting fails with the exception's text.
            // Built as a named local: temporaries inside a co_yield expression are not
            // destroyed reliably by g++ 12.
            const std::shared_ptr<Engine::IEnumerator> guarded = MakeGuardedRoutine(*step, std::move(routine));
            co_yield guarded;
        }
        if (failedInitializer_) {
            break;
        }
        step->InitializedInstance();
    }

    if (failedInitializer_) {
        OnInitializationError.Invoke();
    } else {
        // Set before the event so that listeners already read IsInitialized as true. A list
        // without steps also ends here.
        isInitialized_ = true;
        OnInitialized.Invoke();
    }
}

void Bootstrapper::Retry() {
    if (IsRunning()) {
        Engine::Debug::LogWarning("Bootstrapper: Retry ignored, the start-up run is still in progress", this);
        return;
    }
    // failedInitializer_ is left as it is for Run to read. After a successful run this skips every
    // step and raises OnInitialized again.
    runRoutine_ = StartCoroutine(Run());
}

void Bootstrapper::OnDestroy() {
    // The handle already reads absent here; compare the object it named.
    if (instance_.Unchecked() != this) {
        return;
    }
    // Needs initializers_ intact, so the containers are cleared only afterwards.
    TearDownInitializers();
    initializersMap_.clear();
    initializers_.clear();
    failedInitializer_.reset();
    isInitialized_ = false;
    instance_.Reset();
}

void Bootstrapper::TearDownInitializers() {
    // The test compares before it decrements, so the unsigned index never goes below zero inside
    // the loop: size 3 visits 2, 1, 0 and size 0 visits nothing.
    for (std::size_t index = initializers_.size(); index-- > 0;) {
        const std::shared_ptr<StartupInitializer> step = initializers_[index];
        if (!step || !(step->IsInitialized() || step->HasFailedToInitialize())) {
            continue;  // never ran
        }
        // One step failing to let go must not keep the steps before it alive.
        try {
            // Clears both state flags after raising its event, so a step listed twice is torn down
            // once.
            step->WillDestroyInstance();
            step->Destroy();
            step->DestroyedInstance();
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error, this);
        }
    }
}

void Bootstrapper::ResetForTests() {
    instance_.Reset();
    isInitialized_ = false;
    OnInitialized.Clear();
    OnInitializationError.Clear();
    OnInitializersMapReady.Clear();
}

}  // namespace Vesk::Bootstrapping
