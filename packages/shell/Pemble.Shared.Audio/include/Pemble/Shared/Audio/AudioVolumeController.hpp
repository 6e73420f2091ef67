#pragma once
// The settings popup's volume widget: one mixer channel as a slider of five steps (0 to 4,
// whole numbers, set up with the slider) with a fill bar and an icon. Moving the slider
// writes the channel's level: step s gives the decibels of the linear gain s / 4, so 0 is
// silence (-120 dB) and 4 is full level (0 dB).
//
//   controller.Init(audioService, AudioService::SoundVolumeParameter);  // each time the popup opens
#include <memory>
#include <string>

#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Engine/UI/Image.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Sprite.hpp>
#include <Runtime/TypeName.hpp>

#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"

namespace Vesk::Pemble::Shared {

class AudioVolumeController : public Engine::Behaviour {
public:
    // The slider's top step: full level.
    static constexpr float MaxStep = 4.0f;

    // --- Authored fields ---
    Engine::Ref<::Pemble::Shared::ValdryButton> button;  // not used by the code
    Engine::Ref<Engine::UI::Slider> slider;
    Engine::Ref<Engine::UI::Image> imgIcon;
    Engine::Ref<Engine::UI::Image> imgFill;
    std::shared_ptr<const Engine::UI::Sprite> spriteActive;
    std::shared_ptr<const Engine::UI::Sprite> spriteDeActive;

    // Shows the channel's current level and listens to the slider (exactly one listener of
    // this controller, however often it is called).
    void Init(std::shared_ptr<IAudioService> audioService, std::string volumeParam);
    // The slider's change listener: redraws and writes the level.
    void OnSliderValueChange(float value);
    // The fill bar and the icon for a slider value (5 or more leaves both as they are).
    void SetSlider(float value);
    // The muted icon below 1, otherwise the audible one.
    void SetIcon(float value);

    const std::string& VolumeParam() const noexcept { return volumeParam; }

private:
    std::shared_ptr<IAudioService> audioService;
    std::string volumeParam;
};

}  // namespace Vesk::Pemble::Shared

RUNTIME_TYPE_NAME(Vesk::Pemble::Shared::AudioVolumeController, "Vesk.Pemble.Shared.AudioVolumeController");
