#pragma once
// The idle players of a service. It has no upper bound: a Get on an empty pool makes a
// new player from the template.
#include "Engine/Ref.hpp"
#include "Engine/Transform.hpp"

#include <string>
#include <vector>

namespace Vaula {

class VaulaAudioService;
class VaulaContainerPlayer;

class VaulaContainerPlayerPool {
public:
    VaulaContainerPlayerPool() = default;
    VaulaContainerPlayerPool(int initalCapacity, std::string playerPrefab, Engine::Transform* parent,
                             VaulaAudioService* audioService);

    // Makes initialCapacity players named "Player" under the parent.
    void Create();
    // The last idle player, or a new one when there is none left (or it was destroyed).
    VaulaContainerPlayer& Get();
    // Back to the idle list as it is.
    void Return(VaulaContainerPlayer& player);
    // Destroys the scene object of every idle player (the list keeps its entries).
    void Clear();

    std::size_t IdleCount() const noexcept { return players.size(); }

private:
    VaulaContainerPlayer& Instantiate() const;

    int initialCapacity = 0;
    std::string playerPrefab;
    Engine::Ref<Engine::Transform> transform;
    std::vector<Engine::Ref<VaulaContainerPlayer>> players;
    Engine::Ref<VaulaAudioService> audioService;
};

}  // namespace Vaula
