/*
 * Forwards an event id to audioService, or drops it when null.
 */
#include "Vaula/Components/VaulaBaseEventListener.hpp"

namespace Vaula {

void VaulaBaseEventListener::PostEvent(const std::string& id) {
    if (audioService != nullptr) {
        audioService->TriggerEvent(id);
    }
}

}  // namespace Vaula
