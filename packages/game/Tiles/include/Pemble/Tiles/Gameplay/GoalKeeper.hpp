#pragma once
// GoalKeeper: the goals of the level being played, counted down as pieces leave play.
// It holds its own copy of the level's goals, so play never changes the level asset.
// A goal is active while its Amount is above 0.
#include <cstdint>
#include <vector>

#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"

namespace Pemble::Tiles {

class GoalKeeper {
public:
    const std::vector<LevelGoal>& Goals() const noexcept { return goals_; }
    void SetGoals(const std::vector<LevelGoal>& goals) { goals_ = goals; }

    // Lowers every active goal of exactly this kind by quantity, not below 0; true when
    // at least one goal changed.
    bool UpdateGoal(Tag tag, std::int32_t quantity);
    // No goal has an Amount of 1 or more (also true without goals).
    bool CheckWin() const;
    std::vector<LevelGoal> GetActiveGoals() const;
    bool CheckGoalByTag(Tag tag) const;
    // The first active goal of the kind; else false and an all-zero record.
    bool TryGetActiveGoalByTag(Tag tag, LevelGoal& goal) const;

private:
    std::vector<LevelGoal> goals_;
};

}  // namespace Pemble::Tiles
