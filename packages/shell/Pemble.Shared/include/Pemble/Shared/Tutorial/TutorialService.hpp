#pragma once
// Runs one tutorial at a time on a tick-driven routine runner, ticked by the engine
// proxy's per-frame tick.
//
//   service.Configure({intro, shop});
//   service.EnterTutorialState();   // chooses and runs the first step at once
//   ...                             // one step per frame
//   service.ExitTutorialState();
//
// Choosing takes the first definition, in list order, whose ShouldRun answers true and
// whose id is not recorded as finished; the persistence is asked only after ShouldRun.
// The service never records a tutorial as finished itself.
//
// Idle (no runner), running (a runner not done) or finished (a done runner, still ticked
// until the exit). A tutorial whose routine fails is logged by the runner and stays
// current, undisposed: its routine never came back to the state routine.
#include <memory>
#include <optional>
#include <vector>

#include "Pemble/Shared/Coroutines/CoroutineRunner.hpp"
#include "Pemble/Shared/Tutorial/Definitions/ITutorialService.hpp"
#include "Pemble/Shared/Tutorial/ITutorialPersistance.hpp"
#include "Vesk/Shared/EngineCommon/IEngineProxy.hpp"

namespace Pemble::Shared {

class TutorialService final : public Pemble::Tutorials::ITutorialService {
public:
    TutorialService(std::shared_ptr<Vesk::Pemble::Shared::Tutorial::ITutorialPersistance> persister,
                    std::shared_ptr<Vesk::Shared::EngineCommon::IEngineProxy> engineProxy);
    TutorialService(const TutorialService&) = delete;
    TutorialService& operator=(const TutorialService&) = delete;
    // Leaves the engine proxy without a handler into a service that is gone.
    ~TutorialService() override;

    void Configure(const std::vector<std::shared_ptr<Pemble::Tutorials::ITutorialDefinition>>& allTutorials) override;
    void Disable() override;
    void EnterTutorialState() override;
    void ExitTutorialState() override;

    bool IsAnyTutorialRunning() const { return currentTutorial_ != nullptr; }

private:
    std::shared_ptr<Pemble::Tutorials::ITutorial> ChooseTutorialToRun() const;
    // Runs at most one tutorial: choose, hand its routine to the runner, dispose it when
    // the routine has ended.
    Engine::Routine TutorialStateFlow();
    void TickCoroutineRunner(float deltaTime);
    void SubscribeToEngineProxy();
    void UnsubscribeFromEngineProxy();
    Vesk::Shared::EngineCommon::TickHandler TickHandler();

    std::shared_ptr<Vesk::Pemble::Shared::Tutorial::ITutorialPersistance> persister_;
    std::vector<std::shared_ptr<Pemble::Tutorials::ITutorialDefinition>> tutorialsDefinitions_;
    std::unique_ptr<Vesk::Pemble::Shared::CoroutineRunner> coroutineRunner_;
    std::shared_ptr<Pemble::Tutorials::ITutorial> currentTutorial_;
    // Contextual tutorials are declared by the definitions; nothing runs them yet.
    std::vector<std::shared_ptr<Pemble::Tutorials::ITutorial>> currentContextualTutorials_;
    std::shared_ptr<Vesk::Shared::EngineCommon::IEngineProxy> engineProxy_;
};

}  // namespace Pemble::Shared
