#pragma once
// What the popups share in their code: reading their argument record, the container they
// are injected from, and triggering numbered sounds.
#include <any>
#include <memory>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Debug.hpp"
#include "Pemble/Shared/Context/InjectionContainers.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"
#include "Vaula/Common/Events/VaulaEventsEnums.hpp"

namespace Pemble::Tiles::PopupSupport {

// The argument record a popup's Setup was given; a record of another type is a caller's
// mistake (InvalidCastException).
template <typename A>
const A& ArgsOf(const std::any& args) {
    const A* const popupArgs = std::any_cast<A>(&args);
    if (popupArgs == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return *popupArgs;
}

// Injects the popup from the first registered container of the list. Without any, the
// popup keeps what was injected by hand and the omission is logged.
template <typename P>
void InjectFromContainers(P& popup, const char* popupName,
                          std::initializer_list<Shared::InjectionContainers> containerIds) {
    for (const Shared::InjectionContainers id : containerIds) {
        if (const std::shared_ptr<Di::Container> container = Di::ContextRoot::FindContainer(id)) {
            container->Inject(popup);
            return;
        }
    }
    Engine::Debug::LogWarning(std::string(popupName) + ": no container to inject from; services must be injected by hand.");
}

inline void Trigger(const std::shared_ptr<Vaula::IVaulaAudioService>& audio, const Vaula::Common::VaulaEventsEnums id) {
    if (audio) {
        audio->TriggerEvent(static_cast<int>(id));
    }
}

}  // namespace Pemble::Tiles::PopupSupport
