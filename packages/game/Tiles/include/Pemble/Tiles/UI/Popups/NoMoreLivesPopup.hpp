#pragma once
// NoMoreLivesPopup: tells the player that no life is left. Its close button calls
// Args::OnClose, and so does the arrival of a life while it is open. It listens to lives
// changes from its set-up until it is hidden.
#include "Runtime/TypeName.hpp"
#include <memory>

#include "Engine/Ref.hpp"
#include "Pemble/Shared/RUVO/Events/LivesUpdatedEvent.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Runtime/Delegate.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class NoMoreLivesPopup : public Shared::PanelBase {
public:
    struct Args {
        explicit Args(Runtime::Delegate<void()> onClose) : OnClose(std::move(onClose)) {}
        Runtime::Delegate<void()> OnClose;
    };

    Engine::Ref<Shared::ValdryButton> closeButton;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<Shared::ILifeService> lifeService, std::shared_ptr<Shared::IEventService> eventService,
                std::shared_ptr<Vaula::IVaulaAudioService> audioService);
    // Injects from the TilesMeta container, or from TilesRoot when the popup is first made
    // during a level (the meta container is not there then).
    void Awake() override;
    void OnDestroy() override;

    // `args` must hold a NoMoreLivesPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;

    void OnLivesUpdated(const Shared::RUVO::Events::LivesUpdatedEvent& event);
    bool IsSubscribed() const noexcept { return subscribed_; }

private:
    void InvokeOnClose() const;
    void Unsubscribe();

    std::optional<Args> popupArgs_;
    std::shared_ptr<Shared::ILifeService> lifeService_;
    std::shared_ptr<Shared::IEventService> eventService_;
    std::shared_ptr<Vaula::IVaulaAudioService> audioService_;
    bool subscribed_ = false;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::NoMoreLivesPopup, "Pemble.Tiles.NoMoreLivesPopup");
