#pragma once
// The application's audio service: the audio event library's triggers plus mixer levels
// that are remembered across runs.
#include <memory>
#include <string>

#include <Runtime/TypeName.hpp>
#include <Vaula/Components/IVaulaAudioService.hpp>

namespace Engine {
class AudioMixer;
}

namespace Vaula {
class VaulaInitPack;
}

namespace Vesk::Pemble::Shared {

class IAudioService : public ::Vaula::IVaulaAudioService {
public:
    // The mixer parameter's level in decibels; false (value untouched) when the mixer has
    // no such parameter or there is no mixer yet.
    virtual bool GetMixerFloat(const std::string& parameter, float& value) = 0;
    // Sets the mixer parameter (decibels), stores the value under the same key and saves
    // the stored settings at once.
    virtual void SetMixerFloat(const std::string& parameter, float value) = 0;
    // Keeps the mixer, loads the init pack's event tables and reapplies the stored levels.
    virtual void Setup(std::shared_ptr<::Vaula::VaulaInitPack> initPack, std::shared_ptr<Engine::AudioMixer> mixer) = 0;
};

}  // namespace Vesk::Pemble::Shared

RUNTIME_TYPE_NAME(Vesk::Pemble::Shared::IAudioService, "Vesk.Pemble.Shared.IAudioService");
