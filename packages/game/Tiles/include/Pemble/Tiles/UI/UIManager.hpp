#pragma once
// Pemble::Tiles::UIManager: the running level's head-up display: the level number, one
// widget per goal with the pieces still to bring to the tray, the time left as text and
// as a shrinking bar, the streak tier with its countdown bar and reward, and the ice
// overlay of a time freeze. It holds no game rules; the level controller and the game
// system call it with the values to show. (Unrelated to the shell's UIManager<K>.)
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/Camera.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"
#include "Pemble/Tiles/UI/Goal.hpp"
#include "Pemble/Tiles/UI/GoalSpriteCollection.hpp"

namespace Pemble::Tiles {

class UIManager : public Engine::Behaviour {
public:
    // --- Authored (the HUD builder sets them) ---
    Engine::Ref<Engine::GameObject> mainCanvasGO;
    Engine::Ref<Engine::UI::Canvas> cameraCanvas;
    std::vector<Engine::Ref<Goal>> goals;
    GoalSpriteCollectionPtr goalSpriteCollection;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Text> timerText;
    Engine::Ref<Engine::UI::RectTransform> timerBarMask;
    Engine::Ref<Engine::GameObject> streakBar;
    Engine::Ref<Engine::UI::Image> streakFillLeft;
    Engine::Ref<Engine::UI::Image> streakFillRight;
    Engine::Ref<Engine::UI::Text> streakTierText;
    Engine::Ref<Engine::Animation> streakTierAnim;
    Engine::Ref<Engine::UI::Image> streakReward;
    Engine::Ref<Engine::Animation> streakRewardAnim;
    Engine::Ref<Engine::Animation> streakRewardBackgroundAnim;
    Engine::Ref<Engine::GameObject> streakRewardVfx;
    Engine::Ref<Engine::GameObject> iceOverlay;
    // The settings button; the scene binds its click to the level controller.
    Engine::Ref<Shared::ValdryButton> settingsButton;

    // The UI camera the camera canvas renders with (the container injects it).
    void Inject(Engine::Camera* uiCamera);
    // Start: remembers the timer bar's full width.
    void Start() override;
    void InitMasks();

    void SetMainCanvasActive(bool active);
    // "Level " + text.
    void SetLevel(const std::string& text);
    // One widget per goal, in order; widgets beyond the goals hidden, goals beyond the
    // widgets not shown. A goal kind without a picture throws KeyNotFoundException.
    void SetupGoals(const LevelConfig& level);
    // A piece of the kind reached the tray (or left play otherwise): its widgets count down.
    void AddToGoal(Tag tag);
    // A piece of the kind went back to the pile: its widgets count up and show again.
    void RemoveFromGoal(Tag tag);
    void SetTimer(float secondsLeft);
    void SetStreakTier(int tier, std::shared_ptr<const Engine::UI::Sprite> rewardSprite, const std::string& rewardClip,
                       bool grantReward);
    void SetStreakTimer(float timer, float maxTime);
    void StreakTimer(bool active);
    void SetIceOverlay(bool active);

    float levelTime() const noexcept { return levelTime_; }
    float timerBarMaskWidth() const noexcept { return timerBarMaskWidth_; }
    bool IsRewardPending() const { return setStreakRewardRoutine_.IsRunning(); }

private:
    Engine::Routine GoalClearedRoutine(Engine::Ref<Goal> goal);
    Engine::Routine RewardRoutine(std::shared_ptr<const Engine::UI::Sprite> sprite, std::string clip);
    void ShowReward(const std::shared_ptr<const Engine::UI::Sprite>& sprite, const std::string& clip);
    static void SetGoalText(Goal& goal);

    float levelTime_ = 0.0f;
    float timerBarMaskWidth_ = 0.0f;
    // The last whole millisecond shown, so a frame that changes nothing rewrites nothing.
    long long shownTimerMs_ = -1;
    Engine::Coroutine setStreakRewardRoutine_;
};

}  // namespace Pemble::Tiles
