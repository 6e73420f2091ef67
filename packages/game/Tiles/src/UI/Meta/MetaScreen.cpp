/*
 * Runs the home screen: it collects services, wires the buttons, shows the current level and sends
 * taps on to play, a popup or another screen. Awake asks for injection and connects the handlers,
 * and OnEnable refreshes the level at each show. Handlers share services_ and check a service
 * before using it, so a missing one disables its action. Popup and screen calls are started
 * without waiting for their end.
 */
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"

#include <fmt/format.h>

#include "../Popups/PopupSupport.hpp"
#include "Di/Container.hpp"
#include "Engine/Application.hpp"
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"

namespace Pemble::Tiles {

using Vaula::Common::VaulaEventsEnums;

void MetaScreen::Inject(Di::Container& container) {
    Services services;
    services.appStateMachine = container.Resolve<Shared::IAppStateMachine>();
    services.popupManager = container.Resolve<PopupManager>();
    services.screenManager = container.Resolve<ScreenManager>();
    services.audioService = container.Resolve<Vesk::Pemble::Shared::IAudioService>();
    services.levelProgressionService = container.Resolve<Shared::ILevelProgressionService>();
    services.identityManager = container.Resolve<Vesk::Pemble::Shared::IIdentityManager>();
    services.lifeService = container.Resolve<Shared::ILifeService>();
    // These two are optional. Without a LevelManager the current level is shown as the progression
    // service gives it, and without GameLinks the default links stay.
    if (const auto levels = container.TryResolve<LevelManager>()) {
        services.levelManager = Engine::Ref<LevelManager>(levels.get());
    }
    if (const auto links = container.TryResolve<GameLinks>()) {
        services.links = *links;
    }
    Inject(std::move(services));
}

// Replaces the whole set, so a member left empty in the argument counts as missing even if it was
// set before.
void MetaScreen::Inject(Services services) { services_ = std::move(services); }

void MetaScreen::Awake() {
    PopupSupport::InjectFromContainers(*this, "MetaScreen", {Shared::InjectionContainers::TilesRoot});
    // The cash button leads to the shop, like the shop button.
    const std::pair<Engine::Ref<Shared::ValdryButton>, void (MetaScreen::*)()> wiring[] = {
        {playButton, &MetaScreen::OnPlayButtonClicked},         {cashButton, &MetaScreen::OnShopButtonClicked},
        {shopButton, &MetaScreen::OnShopButtonClicked},         {socialButton, &MetaScreen::OnSocialButtonClicked},
        {settingsButton, &MetaScreen::OnSettingsButtonClicked}, {progressionButton, &MetaScreen::OnProgressionButtonClicked},
    };
    for (const auto& [button, handler] : wiring) {
        if (button) {
            // The handler is copied because the wiring table ends with Awake. The listener keeps a
            // raw this, so the screen must live as long as the button can fire.
            button->onClick.AddListener([this, handler = handler]() { (this->*handler)(); });
        }
    }
}

void MetaScreen::OnEnable() {
    if (services_.levelProgressionService) {
        const std::int32_t current = services_.levelProgressionService->GetCurrentLevel();
        // Levels are counted from 0 inside and from 1 on screen: a playable level 4 is shown as
        // \"Level 5\". The same number picks the background, in step with DefaultProgression,
        // whose ranges start at 1.
        UpdateLevelText((services_.levelManager ? services_.levelManager->PlayableLevelFrom(current) : current) + 1);
    }
    if (levelProgressionDebug) {
        levelProgressionDebug->SetActive(false);
    }
    Trigger(static_cast<int>(VaulaEventsEnums::Ui_Show));
}

void MetaScreen::UpdateLevelText(const std::int32_t level) {
    if (levelCounterText) {
        levelCounterText->SetText(fmt::format("Level {}", level));
    }
    if (backGroundChanger) {
        backGroundChanger->Set(level);
    }
}

void MetaScreen::OnPlayButtonClicked() {
    // A missing life service is treated like having no lives, so play does not start.
    if (services_.lifeService && services_.lifeService->HasLife()) {
        TransitionToPlay();
    } else {
        ShowNoMoreLives();
    }
    Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
}

void MetaScreen::ShowNoMoreLives() const {
    if (!services_.popupManager) {
        return;
    }
    // The check above lets the callback use popupManager directly; it reads services_ when it
    // runs, so the manager must still be set then.
    const NoMoreLivesPopup::Args args([this]() {
        Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
        Runtime::FireAndForget(services_.popupManager->HideAsync(PopupId::NoMoreLivesPopup, true));
    });
    Runtime::FireAndForget(services_.popupManager->ShowAsync(PopupId::NoMoreLivesPopup, false, true, std::any(args)));
}

void MetaScreen::TransitionToPlay() {
    Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
    if (services_.popupManager) {
        // The hide is only started here, and the transition below does not wait for it.
        Runtime::FireAndForget(services_.popupManager->HideAsync(PopupId::PreLevelPopup, true));
    }
    if (services_.appStateMachine) {
        services_.appStateMachine->Transition(Shared::AppStateEvents::Play, nullptr, false);
    }
}

void MetaScreen::OnShopButtonClicked() { ShowScreen(ScreenId::ShopScreen); }
void MetaScreen::OnSocialButtonClicked() { ShowScreen(ScreenId::SocialScreen); }
void MetaScreen::OnProgressionButtonClicked() { ShowScreen(ScreenId::ProgressionScreen); }

void MetaScreen::ShowScreen(const ScreenId id) const {
    Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
    if (services_.screenManager) {
        Runtime::FireAndForget(services_.screenManager->ShowAsync(id, true, true, std::any()));
    }
}

void MetaScreen::OnSettingsButtonClicked() {
    Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
    Trigger(static_cast<int>(VaulaEventsEnums::Ui_Popup_Open));
    if (!services_.popupManager) {
        return;
    }
    Clicker::SettingsPopup::Args args;
    args.Source = Clicker::SettingsPopup::SettingSource::Meta;
    args.OnClose = [this]() {
        Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
        Trigger(static_cast<int>(VaulaEventsEnums::Ui_Popup_Close));
        Runtime::FireAndForget(services_.popupManager->HideAsync(PopupId::SettingsPopup, true));
    };
    args.OnSupport = [this]() {
        Trigger(static_cast<int>(VaulaEventsEnums::Ui_Click));
        // The link is built at the tap, so it carries the user id known at that moment.
        Engine::Application::OpenURL(SupportMailLink());
    };
    Runtime::FireAndForget(services_.popupManager->ShowAsync(PopupId::SettingsPopup, false, true, std::any(args)));
}

std::string MetaScreen::SupportMailLink() const {
    // Without an identity manager the link is still made, with user id 0.
    const std::int64_t coreUserId = services_.identityManager ? services_.identityManager->GetCoreUserId() : 0;
    return services_.links.SupportMailLink(coreUserId);
}

// The one check for a missing audio service, so callers can trigger sounds freely.
void MetaScreen::Trigger(const int id) const {
    if (services_.audioService) {
        services_.audioService->TriggerEvent(id);
    }
}

}  // namespace Pemble::Tiles
