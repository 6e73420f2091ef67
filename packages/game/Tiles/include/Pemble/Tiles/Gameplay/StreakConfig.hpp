#pragma once
// The streak tiers: each match of a streak raises the tier; each tier waits `time`
// seconds for the next match and may reward a booster.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/UI/Sprite.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"

namespace Pemble::Tiles {

struct StreakTier {
    Tag reward = Tag::None;  // None: no reward
    float time = 0.0f;       // seconds the streak waits for the next match at this tier
    std::shared_ptr<const Engine::UI::Sprite> RewardSprite;  // shown in the HUD
    std::string RewardAnimClip;                             // the HUD plays the animation of this name
};

struct StreakConfig {
    std::vector<StreakTier> streakTiers;

    // {"streakTiers":[{"reward":"None","time":6,"rewardAnimClip":"RewardPop"}, ...]}:
    // at least one tier; "time" in (0, 600]. Reward pictures are given by the caller
    // (the HUD's icons), not by the file.
    static StreakConfig FromJson(std::string_view text, std::string_view assetName);
    static StreakConfig Load(const std::string& path);

    // Gives each rewarding tier the picture of its reward kind (the HUD's goal pictures).
    template <typename PictureOf>
    void AssignRewardSprites(PictureOf&& pictureOf) {
        for (StreakTier& tier : streakTiers) {
            if (tier.reward != Tag::None) {
                tier.RewardSprite = pictureOf(tier.reward);
            }
        }
    }
};

using StreakConfigPtr = std::shared_ptr<const StreakConfig>;

}  // namespace Pemble::Tiles
