#pragma once
// SettingsPopup: music and sound volumes, the player's user id and the support-mail
// button, for the meta screen (Source Meta) and for a running level (Source Game). In a
// level it also offers to quit, behind a confirmation panel whose close button returns
// to the settings instead of closing the popup.
//
// The actions come from the caller; any may be absent. The meta screen passes OnClose and
// OnSupport; the level controller passes all five.
#include "Runtime/TypeName.hpp"
#include <cstdint>
#include <memory>
#include <optional>

#include "Engine/GameObject.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Audio/AudioVolumeController.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Runtime/Delegate.hpp"

namespace Di {
class Container;
}

namespace Pemble::Clicker {

class SettingsPopup : public Shared::PanelBase {
public:
    enum class SettingSource : std::int32_t { Meta = 0, Game = 1 };
    using Action = Runtime::Delegate<void()>;

    struct Args {
        SettingSource Source = SettingSource::Meta;
        Action OnClose;
        Action OnQuit;
        Action OnSupport;
        Action OnQuitConfirm;
        Action OnQuitCancel;
    };

    // --- Authored (the template sets them) ---
    Engine::Ref<Engine::GameObject> goGameSetting;
    Engine::Ref<Engine::GameObject> goMetaSetting;
    Engine::Ref<Engine::GameObject> goConfirmQuit;
    Engine::Ref<Shared::ValdryButton> supportButtonMeta;
    Engine::Ref<Shared::ValdryButton> supportButtonGame;
    Engine::Ref<Shared::ValdryButton> quitButton;
    Engine::Ref<Shared::ValdryButton> quitButtonConfirm;
    Engine::Ref<Shared::ValdryButton> closeButton;
    Engine::Ref<Vesk::Pemble::Shared::AudioVolumeController> soundVolumeGame;
    Engine::Ref<Vesk::Pemble::Shared::AudioVolumeController> musicVolumeGame;
    Engine::Ref<Vesk::Pemble::Shared::AudioVolumeController> soundVolumeMeta;
    Engine::Ref<Vesk::Pemble::Shared::AudioVolumeController> musicVolumeMeta;
    Engine::Ref<Engine::UI::Text> txtCoreUserIdGame;
    Engine::Ref<Engine::UI::Text> txtCoreUserIdMeta;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService,
                std::shared_ptr<Vesk::Pemble::Shared::IIdentityManager> identityManager);
    // Injects from the TilesRoot container when it is registered.
    void Awake() override;

    // `args` must hold a SettingsPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;

    // The confirmation panel in place of the level's settings; close cancels the quit.
    void OpenConfirmation();
    // Back from the confirmation to the level's settings, with the normal close.
    void ReturnToSettings();

private:
    void SetPanels(bool gameSetting, bool metaSetting, bool confirmQuit);
    void SetCloseAction(Action action);
    void WireQuit();

    std::optional<Args> popupArgs_;
    std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService_;
    std::shared_ptr<Vesk::Pemble::Shared::IIdentityManager> identityManager_;
};

}  // namespace Pemble::Clicker

RUNTIME_TYPE_NAME(Pemble::Clicker::SettingsPopup, "Pemble.Clicker.SettingsPopup");
