/*
 * Translates a mixer level into slider steps and back. Init supplies the service and the channel
 * name that OnSliderValueChange later writes with, so it has to run first.
 */
#include "Pemble/Shared/Audio/AudioVolumeController.hpp"

#include <cmath>

#include <Vaula/Common/UnitConverter.hpp>

namespace Vesk::Pemble::Shared {

using ::Vaula::Common::UnitConverter;

void AudioVolumeController::Init(std::shared_ptr<IAudioService> service, std::string param) {
    audioService = std::move(service);
    volumeParam = std::move(param);

    // A mixer without the parameter leaves the level at 0 dB, which shows as full.
    float decibels = 0.0f;
    audioService->GetMixerFloat(volumeParam, decibels);
    const float gain = UnitConverter::DecibelToLinear(decibels);

    // Setting the value silently keeps opening the widget from writing the level back. For
    // example, -6 dB is a gain of about 0.5 and puts the slider near 2.
    slider->SetValueWithoutNotify(gain * MaxStep);
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener([self = Engine::Ref<AudioVolumeController>(this)](const float value) {
        if (self) {
            self->OnSliderValueChange(value);
        }
    });

    // Rounding absorbs conversion error: 2.9996 would fall in the 0.6 band of SetSlider, while the
    // rounded step 3 gives 0.8.
    const float step = std::nearbyint(gain * MaxStep);
    SetSlider(step);
    SetIcon(step);
}

void AudioVolumeController::OnSliderValueChange(const float value) {
    SetSlider(value);
    SetIcon(value);
    audioService->SetMixerFloat(volumeParam, UnitConverter::LinearToDecibel(value / MaxStep));
}

void AudioVolumeController::SetSlider(const float value) {
    float fill = 0.0f;
    if (value < 1.0f) {
        fill = 0.0f;
    } else if (value < 2.0f) {
        fill = 0.4f;
    } else if (value < 3.0f) {
        fill = 0.6f;
    } else if (value < 4.0f) {
        fill = 0.8f;
    } else if (value < 5.0f) {
        fill = 1.0f;
    } else {
        return;
    }
    imgFill->SetFillAmount(fill);
    imgIcon->SetSprite(value < 1.0f ? spriteDeActive : spriteActive);
}

void AudioVolumeController::SetIcon(const float value) {
    imgIcon->SetSprite(value < 1.0f ? spriteDeActive : spriteActive);
}

}  // namespace Vesk::Pemble::Shared
