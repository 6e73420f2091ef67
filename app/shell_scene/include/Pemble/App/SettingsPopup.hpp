#pragma once
// The settings popup: a panel with a sound and a music volume slider. Built by the
// template SettingsPopupTemplate; Open binds the sliders to the audio service each time.
#include <memory>

#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>

#include "Pemble/Shared/Audio/AudioVolumeController.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"

namespace Pemble::App {

class SettingsPopup : public Engine::Behaviour {
public:
    Engine::Ref<Vesk::Pemble::Shared::AudioVolumeController> soundVolume;
    Engine::Ref<Vesk::Pemble::Shared::AudioVolumeController> musicVolume;

    void Open(const std::shared_ptr<Vesk::Pemble::Shared::IAudioService>& audioService);

    // Registers the template under SettingsPopupTemplate.
    static void RegisterTemplate();
};

}  // namespace Pemble::App
