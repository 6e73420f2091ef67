#pragma once
// LifeComponent: the lives count and, below the maximum, the countdown to the next life
// as "mm:ss"; "FULL" at the maximum. It refreshes when started and then about every
// `interval` seconds of engine time.
#include <memory>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Life/ILifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class LifeComponent : public Engine::Behaviour {
public:
    static constexpr const char* FullText = "FULL";

    // --- Authored (the template sets them) ---
    Engine::Ref<Engine::UI::Text> lifeText;
    Engine::Ref<Engine::UI::Text> lifeTimer;
    // Seconds between refreshes.
    float interval = 0.49f;
    // Engine time (seconds since start) after which the next refresh runs.
    float nextTime = 0.0f;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<Shared::IEventService> eventService, std::shared_ptr<Shared::ILifeService> lifeService,
                std::shared_ptr<Vesk::Pemble::Shared::ITimeProvider> timeProvider,
                std::shared_ptr<Shared::ILifeConfigProvider> lifeConfigProvider);
    // Injects from the TilesMeta container (TilesRoot when the meta one is not there).
    void Awake() override;
    void Start() override;
    void Update() override;

    // Reads the lives and writes the count and the countdown (or "FULL").
    void Refresh();

private:
    std::shared_ptr<Shared::IEventService> eventService_;
    std::shared_ptr<Shared::ILifeService> lifeService_;
    std::shared_ptr<Vesk::Pemble::Shared::ITimeProvider> timeProvider_;
    std::shared_ptr<Shared::ILifeConfigProvider> lifeConfigProvider_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::LifeComponent, "Pemble.Tiles.LifeComponent");
