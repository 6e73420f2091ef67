/*
 * Runs the settings popup in two variants, opened from a level or from outside one, with a quit
 * question in the first. Setup stores the arguments, wires the buttons and leaves every panel
 * hidden; InternalShow then opens the panel that fits the stored source. In a level, the quit
 * button swaps the panel for the question, and the close button changes its meaning until the
 * player returns. InternalHide hides the panels and removes the listeners, so each show needs a
 * new Setup.
 */
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"

#include <string>

#include "Engine/GameObject.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "PopupSupport.hpp"

namespace Pemble::Clicker {

using Vesk::Pemble::Shared::AudioService;
namespace PopupSupport = Tiles::PopupSupport;

namespace {

// Adds a listener without removing earlier ones. The action is copied into it, and an empty action
// gives a button that can be clicked without effect.
void Wire(const Engine::Ref<Shared::ValdryButton>& button, const SettingsPopup::Action& action) {
    if (!button) {
        return;
    }
    button->onClick.AddListener([action]() {
        if (action) action();
    });
}

void Unwire(const Engine::Ref<Shared::ValdryButton>& button) {
    if (button) {
        button->onClick.RemoveAllListeners();
    }
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, const bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void SettingsPopup::Inject(Di::Container& container) {
    Inject(container.Resolve<Vesk::Pemble::Shared::IAudioService>(),
           container.Resolve<Vesk::Pemble::Shared::IIdentityManager>());
}

void SettingsPopup::Inject(std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService,
                           std::shared_ptr<Vesk::Pemble::Shared::IIdentityManager> identityManager) {
    audioService_ = std::move(audioService);
    identityManager_ = std::move(identityManager);
}

void SettingsPopup::Awake() {
    PopupSupport::InjectFromContainers(*this, "SettingsPopup", {Shared::InjectionContainers::TilesRoot});
}

void SettingsPopup::Setup(const std::any& args) {
    // Kept as a member because the quit and close listeners read it at click time, long after the
    // caller's record may be gone.
    popupArgs_ = PopupSupport::ArgsOf<Args>(args);
    const Args& settings = *popupArgs_;
    Wire(closeButton, settings.OnClose);
    Wire(supportButtonMeta, settings.OnSupport);
    Wire(supportButtonGame, settings.OnSupport);
    const bool inGame = settings.Source == SettingSource::Game;
    if (inGame) {
        WireQuit();
    }
    const auto& sound = inGame ? soundVolumeGame : soundVolumeMeta;
    const auto& music = inGame ? musicVolumeGame : musicVolumeMeta;
    const auto& userIdText = inGame ? txtCoreUserIdGame : txtCoreUserIdMeta;
    if (audioService_) {
        if (sound) sound->Init(audioService_, AudioService::SoundVolumeParameter);
        if (music) music->Init(audioService_, AudioService::MusicVolumeParameter);
    }
    if (userIdText) {
        // Without an identity manager the text shows "User ID: 0".
        const std::int64_t coreUserId = identityManager_ ? identityManager_->GetCoreUserId() : 0;
        userIdText->SetText("User ID: " + std::to_string(coreUserId));
    }
    SetPanels(false, false, false);
}

void SettingsPopup::WireQuit() {
    if (quitButton) {
        quitButton->onClick.AddListener([this]() {
            // OnQuitConfirm reports that the question is being opened. The actual decision to quit
            // is reported by OnQuit, from the second button.
            if (popupArgs_ && popupArgs_->OnQuitConfirm) popupArgs_->OnQuitConfirm();
            OpenConfirmation();
        });
    }
    if (quitButtonConfirm) {
        quitButtonConfirm->onClick.AddListener([this]() {
            if (popupArgs_ && popupArgs_->OnQuit) popupArgs_->OnQuit();
        });
    }
}

void SettingsPopup::SetPanels(const bool gameSetting, const bool metaSetting, const bool confirmQuit) {
    SetActive(goGameSetting, gameSetting);
    SetActive(goMetaSetting, metaSetting);
    SetActive(goConfirmQuit, confirmQuit);
}

// The old listener must go first: with both attached, one click on the question would cancel it
// and also close the whole popup.
void SettingsPopup::SetCloseAction(Action action) {
    Unwire(closeButton);
    Wire(closeButton, action);
}

// While the question is open, the close button goes back to the settings and reports OnQuitCancel.
// ReturnToSettings then gives it OnClose again.
void SettingsPopup::OpenConfirmation() {
    SetActive(goGameSetting, false);
    SetActive(goConfirmQuit, true);
    SetCloseAction([this]() {
        if (popupArgs_ && popupArgs_->OnQuitCancel) popupArgs_->OnQuitCancel();
        ReturnToSettings();
    });
}

void SettingsPopup::ReturnToSettings() {
    SetActive(goConfirmQuit, false);
    SetActive(goGameSetting, true);
    SetCloseAction(popupArgs_ ? popupArgs_->OnClose : Action());
}

Runtime::Task<void> SettingsPopup::InternalShow(OpenType /*type*/, bool /*animate*/) {
    gameObject().SetActive(true);
    // Without stored arguments the source counts as not in a level, and the meta panel opens.
    const bool inGame = popupArgs_ && popupArgs_->Source == SettingSource::Game;
    SetActive(inGame ? goGameSetting : goMetaSetting, true);
    return Runtime::CompletedTask();
}

Runtime::Task<void> SettingsPopup::InternalHide(CloseType /*type*/, bool /*animate*/) {
    // Also drops an open quit question, so the next show does not start with it.
    SetPanels(false, false, false);
    gameObject().SetActive(false);
    for (const auto* button : {&closeButton, &supportButtonMeta, &supportButtonGame, &quitButton, &quitButtonConfirm}) {
        Unwire(*button);
    }
    return Runtime::CompletedTask();
}

}  // namespace Pemble::Clicker
