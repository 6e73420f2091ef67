/*
 * Reads the gameplay and streak tuning from JSON text. Both FromJson methods parse the text, start
 * from a default-constructed config and overwrite it with range-checked values, passing the asset
 * and field names along for error messages. The Load methods go through a shared helper that falls
 * back to defaults. Gameplay values are optional, while the streak needs at least one tier and a
 * time in each.
 */
#include <fmt/format.h>

#include "Engine/Debug.hpp"
#include "Pemble/Tiles/Gameplay/GameplayConfig.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Util/AssetJson.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

namespace {
constexpr float MaxPosition = 1000.0f;
constexpr float MaxForce = 10000.0f;
constexpr std::size_t MaxTiers = 64;
}  // namespace

GameplayConfig GameplayConfig::FromJson(const std::string_view text, const std::string_view assetName) {
    using namespace AssetJson;
    const nlohmann::json root = Parse(text, assetName);
    GameplayConfig config;
    // A key that is not found leaves the member at its built-in value, so an asset may list just
    // the values it changes.
    if (const auto* value = Find(root, "boosterSpawnPosition")) {
        config.boosterSpawnPosition = ReadVector3(*value, -MaxPosition, MaxPosition, assetName, "boosterSpawnPosition");
    }
    if (const auto* value = Find(root, "boosterSpawnMaxForce")) {
        // The force may point either way on an axis, hence the symmetric range; the torque and the
        // pickup force below are magnitudes and start at 0.
        config.boosterSpawnMaxForce = ReadVector3(*value, -MaxForce, MaxForce, assetName, "boosterSpawnMaxForce");
    }
    if (const auto* value = Find(root, "boosterSpawnMaxTorque")) {
        config.boosterSpawnMaxTorque = ReadFloat(*value, 0.0f, MaxForce, assetName, "boosterSpawnMaxTorque");
    }
    if (const auto* value = Find(root, "pickupFailedForce")) {
        config.pickupFailedForce = ReadFloat(*value, 0.0f, MaxForce, assetName, "pickupFailedForce");
    }
    return config;
}

// The game plays on the built-in tuning when its asset is damaged or missing.
GameplayConfig GameplayConfig::Load(const std::string& path) {
    return AssetJson::FromFileOrDefaults<GameplayConfig>(path, "GameplayConfig");
}

StreakConfig StreakConfig::FromJson(const std::string_view text, const std::string_view assetName) {
    using namespace AssetJson;
    const nlohmann::json root = Parse(text, assetName);
    const nlohmann::json& tiers = RequireArray(root, "streakTiers", MaxTiers, assetName, "");
    if (tiers.empty()) {
        Fail(assetName, "streakTiers", "must hold at least one tier");
    }
    StreakConfig config;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        // The index goes into the field name, so a bad time in the third tier is reported as
        // streakTiers[2].time.
        const std::string field = fmt::format("streakTiers[{}]", i);
        const nlohmann::json& entry = tiers[i];
        StreakTier tier;
        if (const auto* reward = Find(entry, "reward")) {
            tier.reward = ReadTag(*reward, assetName, field + ".reward");
            // None is allowed because a tier may give no reward, which is also how a tier without
            // the key is treated.
            if (tier.reward != Tag::None && !IsBooster(tier.reward)) {
                Fail(assetName, field + ".reward", "must be None or a booster kind");
            }
        }
        tier.time = ReadFloat(Require(entry, "time", assetName, field), 0.0f, 600.0f, assetName, field + ".time");
        // The range above starts at 0, so this turns down a time of exactly 0. The negated
        // comparison also catches NaN, which a plain test for 0 or less would let through.
        if (!(tier.time > 0.0f)) {
            Fail(assetName, field + ".time", "must be above 0");
        }
        if (const auto* clip = Find(entry, "rewardAnimClip")) {
            tier.RewardAnimClip = ReadText(*clip, assetName, field + ".rewardAnimClip");
        }
        // Tiers keep the order of the array.
        config.streakTiers.push_back(std::move(tier));
    }
    return config;
}

// Without its asset the streak has no tiers, and the game system runs no streak.
StreakConfig StreakConfig::Load(const std::string& path) {
    return AssetJson::FromFileOrDefaults<StreakConfig>(path, "StreakConfig");
}

}  // namespace Pemble::Tiles
