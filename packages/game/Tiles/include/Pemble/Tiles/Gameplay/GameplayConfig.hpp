#pragma once
// Tuning of spawns and pushes; the defaults are a new asset's, the game's own asset
// (assets/tuning/gameplay.json) sets its values.
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace Pemble::Tiles {

struct GameplayConfig {
    // Where a streak reward (or a development booster) is spawned.
    glm::vec3 boosterSpawnPosition{0.0f, 20.0f, -12.0f};
    // The impulse given to such a booster: x and y as they are, z drawn in [z / 2, z].
    glm::vec3 boosterSpawnMaxForce{0.0f, -100.0f, 100.0f};
    // Bound of the random spin given to such a booster.
    float boosterSpawnMaxTorque = 100.0f;
    // Upward impulse given to a piece that the tray refused.
    float pickupFailedForce = 150.0f;

    // Members "boosterSpawnPosition", "boosterSpawnMaxForce" ([x,y,z]),
    // "boosterSpawnMaxTorque", "pickupFailedForce"; absent ones keep the defaults.
    static GameplayConfig FromJson(std::string_view text, std::string_view assetName);
    static GameplayConfig Load(const std::string& path);
};

using GameplayConfigPtr = std::shared_ptr<const GameplayConfig>;

}  // namespace Pemble::Tiles
