/*
 * Counts a level's goals down and answers what is still open. A goal stays in goals_ at 0 once
 * met, so the queries skip it and the win check passes when none is above 0.
 */
#include "Pemble/Tiles/Gameplay/GoalKeeper.hpp"

#include <algorithm>
#include <iterator>

namespace Pemble::Tiles {

bool GoalKeeper::UpdateGoal(const Tag tag, const std::int32_t quantity) {
    bool changed = false;
    for (LevelGoal& goal : goals_) {
        // Open goals that share a tag are all reduced, and 3 less 5 stops at 0.
        if (goal.Tag == tag && goal.Amount > 0) {
            // In 64 bits: a large quantity must not wrap the amount back above 0.
            goal.Amount = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{goal.Amount} - quantity));
            changed = true;
        }
    }
    return changed;
}

// An empty goal list counts as won, because none_of is true over no elements.
bool GoalKeeper::CheckWin() const {
    return std::none_of(goals_.begin(), goals_.end(), [](const LevelGoal& goal) { return goal.Amount >= 1; });
}

std::vector<LevelGoal> GoalKeeper::GetActiveGoals() const {
    std::vector<LevelGoal> active;
    std::copy_if(goals_.begin(), goals_.end(), std::back_inserter(active),
                 [](const LevelGoal& goal) { return goal.Amount > 0; });
    return active;
}

bool GoalKeeper::CheckGoalByTag(const Tag tag) const {
    LevelGoal goal;
    return TryGetActiveGoalByTag(tag, goal);
}

bool GoalKeeper::TryGetActiveGoalByTag(const Tag tag, LevelGoal& goal) const {
    for (const LevelGoal& candidate : goals_) {
        if (candidate.Tag == tag && candidate.Amount > 0) {
            goal = candidate;
            return true;
        }
    }
    // A miss resets the caller's goal, so no stale values stay in it.
    goal = LevelGoal{};
    return false;
}

}  // namespace Pemble::Tiles
