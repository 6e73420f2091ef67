#pragma once
// Bootstrapper: the start-up runner. It brings the application's infrastructure up in a
// fixed order before anything else may use it.
//
// Usage (the scene builder):
//
//   using namespace Vesk::Bootstrapping;
//   Bootstrapper::InitializerList steps = {
//       // from the environmentconfigurator target; names the provider's object template
//       std::make_shared<ConfigurationProviderInitializer>("ConfigurationProvider"),
//       std::make_shared<MyInitializer>(),
//   };
//   // or from a JSON list of registered step types (StartupInitializerCatalog.hpp):
//   //   auto steps = StartupInitializerCatalog::LoadFile(path);
//   Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
//
// When the component is created (Awake) it becomes the single Instance (a later runner
// destroys its own object), marks its object persistent, maps the steps by concrete type
// and starts the run: each step's Init runs as a nested engine routine, one after another
// in list order, each for as many frames as it needs. The run stops at the first step
// that calls NotifyInitializationError (or whose routine throws) and raises the static
// OnInitializationError; when every step ended initialized it sets the static
// IsInitialized and raises OnInitialized.
//
//   if (Bootstrapper::IsInitialized()) BindModules();
//   else Bootstrapper::OnInitialized += Runtime::Delegate<void()>::Bind<&Root::BindModules>(this);
//
//   auto sdk = Bootstrapper::Instance()->GetInitializer<RuvoInitializer>();  // exact type
//
// Retry() (after a failed run) starts a new run: initialized steps are skipped, the failed
// step runs its Retry routine (by default its Init again, a frame later) and the steps
// after it run Init. Destroying the runner tears down, in reverse list order, every step
// that ran (initialized or failed): OnWillBeDestroyed, Destroy, OnDestroyed.
//
// Tests: ResetForTests() clears the statics and the static events' listeners.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Routine.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/TypeName.hpp>

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Vesk/Bootstrapping/StartupInitializer.hpp"

namespace Vesk::Bootstrapping {

class Bootstrapper final : public Engine::Behaviour {
public:
    using OnInitializationCompleteDelegate = ::Runtime::Delegate<void()>;
    using OnInitializationErrorDelegate = ::Runtime::Delegate<void()>;
    using OnInitializersMapReadyDelegate = ::Runtime::Delegate<void()>;
    using InitializerList = std::vector<std::shared_ptr<StartupInitializer>>;

    // The steps in run order; empty entries are skipped.
    explicit Bootstrapper(InitializerList initializers = {});

    // The live runner, or nullptr.
    static Bootstrapper* Instance() noexcept { return instance_.Get(); }
    // True after a run in which every step ended initialized; false again after tear-down.
    static bool IsInitialized() noexcept { return isInitialized_; }

    // Raised at the end of a successful run.
    static inline ::Runtime::Event<> OnInitialized;
    // Raised at the end of a failed run; the message went to the step's own listeners.
    static inline ::Runtime::Event<> OnInitializationError;
    // Raised once the type map is built, before the run starts.
    static inline ::Runtime::Event<> OnInitializersMapReady;

    // The step whose concrete type is exactly T, or nullptr (a base class never matches).
    template <typename T>
    std::shared_ptr<T> GetInitializer() const;

    // Starts a new run that resumes at the failed step. Ignored, with a warning, while a
    // run is still in progress.
    void Retry();

    const InitializerList& Initializers() const noexcept { return initializers_; }
    // The step that reported an error in the last run, or nullptr.
    const std::shared_ptr<StartupInitializer>& failedInitializer() const noexcept { return failedInitializer_; }
    // True while a run routine is in progress.
    bool IsRunning() const { return runRoutine_.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

    // Clears Instance, IsInitialized and the listeners of the static events.
    static void ResetForTests();

private:
    void BuildInitializersMap();
    Engine::Routine Run();
    std::shared_ptr<Engine::IEnumerator> MakeGuardedRoutine(StartupInitializer& step, Engine::Routine routine);
    void TearDownInitializers();

    static inline Engine::Ref<Bootstrapper> instance_;
    static inline bool isInitialized_ = false;

    InitializerList initializers_;
    std::unordered_map<std::type_index, std::shared_ptr<StartupInitializer>> initializersMap_;
    std::shared_ptr<StartupInitializer> failedInitializer_;
    Engine::Coroutine runRoutine_;
};

template <typename T>
std::shared_ptr<T> Bootstrapper::GetInitializer() const {
    const auto found = initializersMap_.find(std::type_index(typeid(T)));
    if (found == initializersMap_.end()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(found->second);
}

}  // namespace Vesk::Bootstrapping

RUNTIME_TYPE_NAME(Vesk::Bootstrapping::Bootstrapper, "Vesk.Bootstrapping.Bootstrapper");
RUNTIME_TYPE_NAME(Vesk::Bootstrapping::StartupInitializer, "Vesk.Bootstrapping.StartupInitializer");
