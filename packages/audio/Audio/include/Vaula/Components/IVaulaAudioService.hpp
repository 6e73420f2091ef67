#pragma once
// What callers of the audio library see: trigger events by name or id, load and unload
// sound packs. Triggered events play at the next drain, after the frame's updates.
#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace Vaula {

class VaulaSoundPack;

class IVaulaAudioService {
public:
    virtual ~IVaulaAudioService() = default;

    virtual void AddSoundPack(const std::shared_ptr<VaulaSoundPack>& soundPack) = 0;
    virtual void RemoveSoundPack(const std::shared_ptr<VaulaSoundPack>& soundPack) = 0;
    // On the service's own scene object.
    virtual void TriggerEvent(const std::string& id) = 0;
    virtual void TriggerEvent(const std::string& id, Engine::GameObject& target) = 0;
    // On the service's own scene object.
    virtual void TriggerEvent(int id) = 0;
    virtual void TriggerEvent(int id, Engine::GameObject& target) = 0;
};

}  // namespace Vaula
