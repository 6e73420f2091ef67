#pragma once
#include "Engine/Behaviour.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

#include <string>

namespace Vaula {

// A component base for objects that post events by name.
class VaulaBaseEventListener : public Engine::Behaviour {
public:
    IVaulaAudioService* AudioService() const noexcept { return audioService; }
    void SetAudioService(IVaulaAudioService* service) noexcept { audioService = service; }

    // Triggers the event of that name; nothing without a service.
    void PostEvent(const std::string& id);
    void PostVaulaEvent(const std::string& eventDescription) { PostEvent(eventDescription); }

private:
    IVaulaAudioService* audioService = nullptr;
};

}  // namespace Vaula
