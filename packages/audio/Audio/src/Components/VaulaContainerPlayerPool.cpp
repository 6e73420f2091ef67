/*
 * Keeps idle container players in a last-in, first-out list for reuse. Create fills it up front,
 * Get takes from its end or builds a new player, and Return puts one back. A player handed out is
 * not in the list, so Clear reaches only the idle ones.
 */
#include "Vaula/Components/VaulaContainerPlayerPool.hpp"

#include "Engine/GameObject.hpp"
#include "Engine/Templates.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/Components/VaulaAudioService.hpp"
#include "Vaula/Components/VaulaContainerPlayer.hpp"

namespace Vaula {

VaulaContainerPlayerPool::VaulaContainerPlayerPool(const int initalCapacity, std::string prefab,
                                                   Engine::Transform* parent, VaulaAudioService* service)
    : initialCapacity(initalCapacity), playerPrefab(std::move(prefab)), transform(parent), audioService(service) {}

VaulaContainerPlayer& VaulaContainerPlayerPool::Instantiate() const {
    Engine::GameObject& object = Engine::Instantiate(playerPrefab, transform.Get());
    auto* const player = object.GetComponent<VaulaContainerPlayer>();
    if (player == nullptr) {
        // The object already exists by now, so it is destroyed before the throw; otherwise each
        // failed call would leave a stray one behind.
        Engine::Destroy(object);
        throw Runtime::InvalidOperationException("The player template '" + playerPrefab +
                                                 "' has no VaulaContainerPlayer component.");
    }
    player->SetAudioService(audioService.Get());
    return *player;
}

void VaulaContainerPlayerPool::Create() {
    for (int i = 0; i < initialCapacity; ++i) {
        VaulaContainerPlayer& player = Instantiate();
        player.gameObject().SetName("Player");
        players.emplace_back(player);
    }
}

VaulaContainerPlayer& VaulaContainerPlayerPool::Get() {
    if (!players.empty()) {
        const Engine::Ref<VaulaContainerPlayer> last = players.back();
        players.pop_back();
        // An entry whose reference no longer holds has already been popped, so a new player is
        // built instead, even if usable ones remain deeper in the list.
        if (last) {
            return *last;
        }
    }
    return Instantiate();
}

void VaulaContainerPlayerPool::Return(VaulaContainerPlayer& player) {
    players.emplace_back(player);
}

void VaulaContainerPlayerPool::Clear() {
    for (const auto& player : players) {
        if (player) {
            Engine::Destroy(player->gameObject());
        }
    }
}

}  // namespace Vaula
