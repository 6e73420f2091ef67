#pragma once
// Plays a timeline: tracks of clips laid out in time, each driving an object while
// the playhead is inside it (activating it, sampling an animation clip on it,
// playing its particle systems, or calling back once). Advanced by game time in
// Update at the graph's root speed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/AnimationClip.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Runtime/Delegate.hpp"

namespace Engine {

class GameObject;

enum class TimelineTrackKind {
    Activation,  // target active inside the clip, inactive outside
    Animation,   // the clip's animation sampled on the target at the local time
    Control,     // the target's particle systems play at the clip's start, stop at its end
    Signal,      // the callback runs once when the playhead passes the clip's start
};

struct TimelineClip {
    double start = 0.0;
    double duration = 1.0;
    AnimationClipPtr animation;     // Animation tracks
    std::function<void()> signal;   // Signal tracks
    double end() const { return start + duration; }
};

struct TimelineTrack {
    std::string name;
    TimelineTrackKind kind = TimelineTrackKind::Activation;
    // Empty: the director's own object.
    Ref<GameObject> target;
    std::vector<TimelineClip> clips;
};

class TimelineAsset {
public:
    std::string name;
    std::vector<TimelineTrack> tracks;
    // The end of the last clip, or the duration set explicitly.
    double duration() const;
    void SetDuration(double seconds) { explicitDuration_ = seconds; }

private:
    double explicitDuration_ = -1.0;
};

using TimelineAssetPtr = std::shared_ptr<TimelineAsset>;

enum class PlayState { Paused, Playing };

enum class DirectorWrapMode {
    Hold,  // stays on the last frame, still playing
    Loop,
    None,  // stops and resets at the end
};

class PlayableDirector : public Behaviour {
public:
    PlayableDirector() = default;

    TimelineAssetPtr playableAsset;
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    void Play();
    void Pause();
    void Resume();
    // Back to time 0, not playing; raises `stopped` when it was running.
    void Stop();
    // Applies the tracks at the current time now.
    void Evaluate();

    double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }
    double time() const { return time_; }
    void SetTime(double seconds) { time_ = seconds; }
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }

    // Speed of the graph's root playable: scales how fast the playhead moves.
    double speed() const { return speed_; }
    void SetSpeed(double speed) { speed_ = speed; }

    Runtime::Event<PlayableDirector&> played;
    Runtime::Event<PlayableDirector&> paused;
    Runtime::Event<PlayableDirector&> stopped;

    // Moves the playhead by `deltaTime` × speed seconds and applies the tracks;
    // Update calls it with the frame's game time.
    void Step(double deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Component* CloneTo(GameObject& target) const override;

private:
    void ApplyTracks(double previous, double now, bool jumped);
    GameObject* TargetOf(const TimelineTrack& track);

    double time_ = 0.0;
    double speed_ = 1.0;
    PlayState state_ = PlayState::Paused;
    bool autoPlayPending_ = false;
    // Per track and clip: whether the playhead was inside it at the last apply.
    std::vector<std::vector<bool>> inside_;
};

}  // namespace Engine
