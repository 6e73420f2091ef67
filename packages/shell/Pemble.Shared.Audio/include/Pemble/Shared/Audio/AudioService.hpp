#pragma once
// The audio service component of the scene root: the audio event library's service with
// two volume channels, "MusicVolume" and "SoundVolume". Each is at once an exposed mixer
// parameter (a level in decibels) and the stored-settings key that keeps the level.
//
//   audioService.Setup(initPack, mixer);   // by the game's root when it starts
//   audioService.SetMixerFloat(AudioService::MusicVolumeParameter, -6.0f);
#include <memory>
#include <string>

#include <Runtime/TypeName.hpp>
#include <Vaula/Components/VaulaAudioService.hpp>

#include "Pemble/Shared/Audio/IAudioService.hpp"

namespace Vesk::Pemble::Shared {

class AudioService : public ::Vaula::VaulaAudioService, public IAudioService {
public:
    static constexpr const char* MusicVolumeParameter = "MusicVolume";
    static constexpr const char* SoundVolumeParameter = "SoundVolume";
    // The level a channel starts at when nothing is stored.
    static constexpr float DefaultVolumeDecibels = 0.0f;

    bool GetMixerFloat(const std::string& parameter, float& value) override;
    // Without a mixer (before Setup) the level is still stored and saved.
    void SetMixerFloat(const std::string& parameter, float value) override;
    void Setup(std::shared_ptr<::Vaula::VaulaInitPack> initPack, std::shared_ptr<Engine::AudioMixer> mixer) override;

    const std::shared_ptr<Engine::AudioMixer>& Mixer() const noexcept { return mixer; }

    // Nothing to release.
    void Dispose() {}

    // Both bases declare the event library's operations; these forward to the library.
    void AddSoundPack(const std::shared_ptr<::Vaula::VaulaSoundPack>& soundPack) override;
    void RemoveSoundPack(const std::shared_ptr<::Vaula::VaulaSoundPack>& soundPack) override;
    void TriggerEvent(const std::string& id) override;
    void TriggerEvent(const std::string& id, Engine::GameObject& target) override;
    void TriggerEvent(int id) override;
    void TriggerEvent(int id, Engine::GameObject& target) override;

private:
    void ApplyStoredVolume(const std::string& parameter);

    std::shared_ptr<Engine::AudioMixer> mixer;
};

}  // namespace Vesk::Pemble::Shared

RUNTIME_TYPE_NAME(Vesk::Pemble::Shared::AudioService, "Vesk.Pemble.Shared.AudioService");
