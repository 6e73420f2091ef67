/*
 * Shows the state of a level on screen: goal counters, countdown, streak bar with its rewards, and
 * ice overlay. Widgets are optional and tested before use, so a scene may lack some. SetupGoals
 * fills the goal slots and stores the level time that SetTimer later divides by, while AddToGoal
 * and RemoveFromGoal change the counts by tag. Start has to measure the timer bar before SetTimer
 * first narrows it. Effects that must wait run as coroutines.
 */
#include "Pemble/Tiles/UI/UIManager.hpp"

#include <algorithm>
#include <cstring>

#include "Engine/GameObject.hpp"
#include "Engine/Routine.hpp"
#include "Pemble/Tiles/Util/TimerText.hpp"

namespace Pemble::Tiles {

void UIManager::Inject(Engine::Camera* uiCamera) {
    if (cameraCanvas) {
        cameraCanvas->SetWorldCamera(uiCamera);
    }
}

void UIManager::Start() { InitMasks(); }

// Keeps the full width of the bar as the scale for SetTimer. Measured again after SetTimer has
// narrowed the mask, it would take the shortened width for the full one.
void UIManager::InitMasks() {
    if (timerBarMask) {
        timerBarMaskWidth_ = timerBarMask->rect().width;
    }
}

void UIManager::SetMainCanvasActive(const bool active) {
    if (mainCanvasGO) {
        mainCanvasGO->SetActive(active);
    }
    if (cameraCanvas) {
        cameraCanvas->gameObject().SetActive(active);
    }
}

void UIManager::SetLevel(const std::string& text) {
    if (levelText) {
        levelText->SetText("Level " + text);
    }
}

void UIManager::SetGoalText(Goal& goal) {
    if (goal.GoalText) {
        goal.GoalText->SetText(std::to_string(goal.GoalNum));
    }
}

// Pairs slots and level goals by index: with three slots and two goals, slots 0 and 1 are filled
// and slot 2 is hidden. Goals beyond the last slot are not shown.
void UIManager::SetupGoals(const LevelConfig& level) {
    for (std::size_t j = 0; j < goals.size(); ++j) {
        Goal* const goal = goals[j].Get();
        if (goal == nullptr) {
            continue;
        }
        if (j < level.Goals.size()) {
            const LevelGoal& levelGoal = level.Goals[j];
            goal->GoalTag = levelGoal.Tag;
            if (!goalSpriteCollection) {
                throw Runtime::KeyNotFoundException("The given key '" + TagName(levelGoal.Tag) +
                                                    "' was not present in the dictionary.");
            }
            const GoalPicture& picture = goalSpriteCollection->Sprites.Item(levelGoal.Tag);
            if (goal->GoalImage) {
                goal->GoalImage->SetSprite(picture.sprite);
                goal->GoalImage->SetColor(picture.tint);
            }
            goal->GoalNum = levelGoal.Amount;
            SetGoalText(*goal);
            goal->gameObject().SetActive(true);
        } else {
            goal->gameObject().SetActive(false);
        }
    }
    levelTime_ = level.Time;
}

// Counts down what is still to collect, so 3 becomes 2. A goal at zero is skipped, which keeps the
// count from going negative and the cleared effect from starting again. There is no early exit, so
// two slots with the same tag both count.
void UIManager::AddToGoal(const Tag tag) {
    for (const Engine::Ref<Goal>& ref : goals) {
        Goal* const goal = ref.Get();
        if (goal == nullptr || goal->GoalTag != tag || goal->GoalNum <= 0) {
            continue;
        }
        --goal->GoalNum;
        SetGoalText(*goal);
        if (goal->GoalUpdateVfx) {
            goal->GoalUpdateVfx->Play();
        }
        if (goal->UpdateAnim && goal->gameObject().activeInHierarchy()) {
            goal->UpdateAnim->Play();
        }
        if (goal->GoalNum == 0 && goal->gameObject().activeInHierarchy()) {
            StartCoroutine(GoalClearedRoutine(ref));
        }
    }
}

void UIManager::RemoveFromGoal(const Tag tag) {
    for (const Engine::Ref<Goal>& ref : goals) {
        Goal* const goal = ref.Get();
        if (goal == nullptr || goal->GoalTag != tag) {
            continue;
        }
        // A goal at zero may already have been hidden by GoalClearedRoutine, so it is shown again
        // before its count rises.
        if (goal->GoalNum <= 0) {
            goal->gameObject().SetActive(true);
        }
        ++goal->GoalNum;
        SetGoalText(*goal);
    }
}

// Takes the reference by value because the coroutine outlives the loop in AddToGoal that started
// it.
Engine::Routine UIManager::GoalClearedRoutine(const Engine::Ref<Goal> goal) {
    if (goal->GoalClearedVfx) {
        goal->GoalClearedVfx->Play();
    }
    if (goal->ClearedAnim) {
        goal->ClearedAnim->Play();
    }
    co_yield Engine::WaitForSeconds{goal->ClearedAnimDuration};
    // The goal may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!goal) {
        co_return;
    }
    if (Engine::Animation* const animation = goal->ClearedAnim.Get()) {
        // Back to the clip's first frame, so a later show starts from the rest pose.
        animation->Rewind();
        animation->Play();
        animation->Sample();
        animation->Stop();
    }
    // A count raised again during the wait (a cleared tray) keeps the goal on screen.
    if (goal->GoalNum <= 0) {
        goal->gameObject().SetActive(false);
    }
}

// Writes the text only when the displayed minutes or seconds change. The bar shrinks in
// proportion: a mask 200 wide with 30 of 120 seconds left becomes 50 wide, and time below zero
// gives width 0.
void UIManager::SetTimer(const float secondsLeft) {
    if (timerText) {
        const std::array<char, 6> text = TimerText::Format(secondsLeft);
        if (std::strcmp(timerText->text().c_str(), text.data()) != 0) {
            timerText->SetText(std::string(text.data()));
        }
    }
    if (timerBarMask && levelTime_ > 0.0f) {
        const float width = std::max(0.0f, timerBarMaskWidth_ * secondsLeft / levelTime_);
        if (timerBarMask->rect().width != width) {
            timerBarMask->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, width);
        }
    }
}

// The tier counts from zero, so tier 0 reads x1. With a sprite and grantReward the reward appears
// after the one second wait in RewardRoutine; with a sprite alone it appears at once; without a
// sprite the reward image and its animation are hidden.
void UIManager::SetStreakTier(const int tier, std::shared_ptr<const Engine::UI::Sprite> rewardSprite,
                              const std::string& rewardClip, const bool grantReward) {
    if (streakTierText) {
        streakTierText->SetText("x" + std::to_string(tier + 1));
    }
    if (streakTierAnim) {
        streakTierAnim->Stop();
        streakTierAnim->Play();
    }
    if (streakRewardBackgroundAnim) {
        streakRewardBackgroundAnim->gameObject().SetActive(grantReward);
        if (grantReward) {
            streakRewardBackgroundAnim->Stop();
            streakRewardBackgroundAnim->Play();
        }
    }
    if (streakRewardVfx) {
        streakRewardVfx->SetActive(grantReward);
    }
    if (rewardSprite) {
        // Cancels a reward still waiting, or its routine would later replace the newer one.
        if (setStreakRewardRoutine_) {
            StopCoroutine(setStreakRewardRoutine_);
            setStreakRewardRoutine_ = {};
        }
        if (grantReward) {
            if (streakReward) {
                streakReward->gameObject().SetActive(false);
            }
            setStreakRewardRoutine_ = StartCoroutine(RewardRoutine(std::move(rewardSprite), rewardClip));
        } else {
            ShowReward(rewardSprite, rewardClip);
        }
    } else {
        if (streakReward) {
            streakReward->gameObject().SetActive(false);
        }
        if (streakRewardAnim) {
            streakRewardAnim->gameObject().SetActive(false);
        }
    }
}

// Sprite and clip are copies held by the coroutine; references could dangle by the time the wait
// ends.
Engine::Routine UIManager::RewardRoutine(const std::shared_ptr<const Engine::UI::Sprite> sprite, const std::string clip) {
    co_yield Engine::WaitForSeconds{1.0f};
    ShowReward(sprite, clip);
}

void UIManager::ShowReward(const std::shared_ptr<const Engine::UI::Sprite>& sprite, const std::string& clip) {
    if (streakReward) {
        streakReward->gameObject().SetActive(true);
        streakReward->SetSprite(sprite);
        streakReward->SetNativeSize();
    }
    if (streakRewardAnim) {
        streakRewardAnim->gameObject().SetActive(true);
        streakRewardAnim->Stop();
        streakRewardAnim->Rewind();
        streakRewardAnim->Play(clip);
    }
}

// Both halves get the same share, so 3 of 12 seconds fills each to 0.25. A maxTime of zero gives
// an empty bar instead of a division by zero.
void UIManager::SetStreakTimer(const float timer, const float maxTime) {
    const float fill = maxTime != 0.0f ? timer / maxTime : 0.0f;
    if (streakFillLeft) {
        streakFillLeft->SetFillAmount(fill);
    }
    if (streakFillRight) {
        streakFillRight->SetFillAmount(fill);
    }
}

void UIManager::StreakTimer(const bool active) {
    if (streakBar) {
        streakBar->SetActive(active);
    }
}

void UIManager::SetIceOverlay(const bool active) {
    if (iceOverlay) {
        iceOverlay->SetActive(active);
    }
}

}  // namespace Pemble::Tiles
