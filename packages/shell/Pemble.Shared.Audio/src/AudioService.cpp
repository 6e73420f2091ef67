/*
 * Joins the audio event library to mixer levels that persist in PlayerPrefs. SetMixerFloat is the
 * one place that writes mixer and store, and Setup sends both stored volumes through it. The event
 * and sound pack methods go straight to the library base class.
 */
#include "Pemble/Shared/Audio/AudioService.hpp"

#include <Engine/AudioMixer.hpp>
#include <Engine/PlayerPrefs.hpp>
#include <Vaula/Common/Events/VaulaInitPack.hpp>

namespace Vesk::Pemble::Shared {

bool AudioService::GetMixerFloat(const std::string& parameter, float& value) {
    return mixer != nullptr && mixer->GetFloat(parameter, value);
}

void AudioService::SetMixerFloat(const std::string& parameter, const float value) {
    if (mixer != nullptr) {
        mixer->SetFloat(parameter, value);
    }
    Engine::PlayerPrefs::SetFloat(parameter, value);
    Engine::PlayerPrefs::Save();
}

void AudioService::Setup(std::shared_ptr<::Vaula::VaulaInitPack> initPack, std::shared_ptr<Engine::AudioMixer> newMixer) {
    // The mixer has to be in place before the stored levels are applied: while it is null,
    // SetMixerFloat writes only the store.
    mixer = std::move(newMixer);
    SetInitPack(std::move(initPack));
    ApplyStoredVolume(MusicVolumeParameter);
    ApplyStoredVolume(SoundVolumeParameter);
}

// Also writes the level back, so a first start stores both keys.
void AudioService::ApplyStoredVolume(const std::string& parameter) {
    SetMixerFloat(parameter, Engine::PlayerPrefs::GetFloat(parameter, DefaultVolumeDecibels));
}

void AudioService::AddSoundPack(const std::shared_ptr<::Vaula::VaulaSoundPack>& soundPack) {
    // The base class is named because an unqualified call would pick this override again and
    // recurse without end.
    VaulaAudioService::AddSoundPack(soundPack);
}

void AudioService::RemoveSoundPack(const std::shared_ptr<::Vaula::VaulaSoundPack>& soundPack) {
    VaulaAudioService::RemoveSoundPack(soundPack);
}

void AudioService::TriggerEvent(const std::string& id) { VaulaAudioService::TriggerEvent(id); }

void AudioService::TriggerEvent(const std::string& id, Engine::GameObject& target) {
    VaulaAudioService::TriggerEvent(id, target);
}

void AudioService::TriggerEvent(const int id) { VaulaAudioService::TriggerEvent(id); }

void AudioService::TriggerEvent(const int id, Engine::GameObject& target) { VaulaAudioService::TriggerEvent(id, target); }

}  // namespace Vesk::Pemble::Shared
