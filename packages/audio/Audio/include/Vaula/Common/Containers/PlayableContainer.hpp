#pragma once
// A container that can be played: it answers a PlayHandle and keeps per-object run state
// (play counts, whether the run's delay was applied) for every player playing it.
#include "Vaula/Common/Containers/MixableContainer.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Vaula::Common {

class PlayableContainer : public MixableContainer {
public:
    static constexpr const char* rootContainerContainerName = "Root Container";

    // Plays per scene object, keyed by the object's instance id.
    std::unordered_map<int, int> m_PlayCounts;

    // --- Stored (authored) fields ---
    bool m_Loop = false;
    int m_NumLoops = 1;
    bool m_NumLoopsOn = false;
    float m_FadeIn = 0.0f;
    float m_FadeOut = 0.0f;
    float m_Delay = 0.0f;
    bool m_DelayActive = false;

    bool Loop() const noexcept { return m_Loop; }
    int NumLoops() const noexcept { return m_NumLoops; }
    bool NumLoopsOn() const noexcept { return m_NumLoopsOn; }
    float FadeInDuration() const noexcept { return m_FadeIn; }
    float FadeOutDuration() const noexcept { return m_FadeOut; }
    float Delay() const noexcept { return m_Delay; }
    bool DelayActive() const noexcept { return m_DelayActive; }
    bool IsMuted() const noexcept { return _isMuted; }
    bool IsSoloed() const noexcept { return _isSoloed; }

    // The shorter forms fill in volume 1, pitch 1, no mixer group and the audio clock now.
    PlayHandle Play(double scheduledTime, const Engine::GameObject& go);
    PlayHandle Play(const Engine::GameObject& go);
    PlayHandle Play(float volume, float pitch, const Engine::GameObject& go);
    PlayHandle Play(float volume, float pitch, MixerGroupPtr mixerGroup, const Engine::GameObject& go);
    PlayHandle Play(MixerGroupPtr mixerGroup, const Engine::GameObject& go);
    // The full form: the next clip to play for `go`, scheduled at scheduledTime (plus the
    // run's delay where it applies).
    virtual PlayHandle Play(float volume, float pitch, MixerGroupPtr mixerGroup, double scheduledTime,
                            const Engine::GameObject& go) = 0;

    virtual void ResetContainer(const Engine::GameObject& go) = 0;
    virtual std::vector<std::string> GetAllClipNamesInContainer() const = 0;
    // Forgets the delayed state of `go`.
    virtual void ClearSceneObjectStates(const Engine::GameObject& go);
    // Whether the run of `go` goes on after the play just made.
    virtual bool HasMoreToPlay(const Engine::GameObject& go) = 0;

    void Stop(Engine::AudioSource& source);
    void Mute();
    void Unmute();
    void RemovePlayerEntry(const Engine::GameObject& go);
    // Mixes this container's own factors into the given ones; the group is the given one
    // unless none is given or this container overrides its parent's.
    PlayParams SetupPrePlay(float volume, float pitch, MixerGroupPtr mixerGroup) const;
    bool GetDelayedState(const Engine::GameObject& go);
    void SetDelayedState(const Engine::GameObject& go, bool state);
    // The count of `go`, or -1 when it has none.
    int GetPlayCount(const Engine::GameObject& go) const;
    void IncreasePlayCount(const Engine::GameObject& go);
    // Clears the counts of every object, then sets the count of `go` to 0.
    void ResetPlayCount(const Engine::GameObject& go);
    void ResetDelay(const Engine::GameObject& go);

protected:
    using MixableContainer::MixableContainer;

    // The scheduled time with the delay added when it applies to this play: the first
    // play of a run for `go`, with the delay active and positive.
    double ApplyDelay(double scheduledTime, const Engine::GameObject& go);

    // True when count is not a multiple of divisor. A divisor of 0 leaves count as the
    // remainder and -1 leaves 0, as the integer remainder does.
    static bool IsNotMultiple(int count, int divisor);

private:
    MixerGroupPtr m_UserMixerGroup;
    std::unordered_map<int, bool> m_DelayedStates;
    bool _isMuted = false;
    bool _isSoloed = false;
};

enum class PlayMode { Step = 0, Continuous = 1 };

// A playable container with children played in steps or continuously.
class PlaylistContainer : public PlayableContainer {
public:
    virtual PlayMode PlayModeType() const = 0;
    virtual void SetPlayModeType(PlayMode mode) = 0;

protected:
    using PlayableContainer::PlayableContainer;

    // The cooldown below this container, handed on through the child played last (none
    // yet: this container's own).
    float DownStreamCoolDownThrough(const PlayableContainer* lastPlayed, float coolDown) const;
    // Plays `child` with this container's factors mixed in and the run's delay applied.
    PlayHandle PlayChild(PlayableContainer& child, float volume, float pitch, MixerGroupPtr mixerGroup,
                         double scheduledTime, const Engine::GameObject& go);
    // Ends a play of this container: tells the handle whether the run of `go` goes on,
    // and when it does not, clears the run's delay and counts.
    PlayHandle FinishPlay(PlayHandle handle, const Engine::GameObject& go);
    // Whether the run of `go` goes on, given the child played last and the child count.
    bool PlaylistHasMoreToPlay(PlayableContainer* lastPlayed, int childCount, const Engine::GameObject& go);
    // Appends the clip names below `child` (none for an empty slot).
    static void AppendClipNames(const PlayableContainer* child, std::vector<std::string>& names);
};

}  // namespace Vaula::Common
