/*
 * Holds the playing steps that clips and playlists share. The short Play overloads fill in volume
 * 1, pitch 1, no mixer group or the current audio time and forward to the full Play. Play counts
 * and delay flags are kept per game object, under its instance ID. A playlist calls PlayChild,
 * moves its own index and count, and then calls FinishPlay, which judges from the updated state
 * whether more follows.
 */
#include "Vaula/Common/Containers/PlayableContainer.hpp"

#include "Engine/AudioSource.hpp"
#include "Engine/AudioSystem.hpp"
#include "Engine/GameObject.hpp"
#include "Vaula/Common/VaulaMixer.hpp"

namespace Vaula::Common {

namespace {
double Now() {
    return Engine::AudioSettings::dspTime();
}
}  // namespace

PlayHandle PlayableContainer::Play(const double scheduledTime, const Engine::GameObject& go) {
    return Play(1.0f, 1.0f, nullptr, scheduledTime, go);
}

PlayHandle PlayableContainer::Play(const Engine::GameObject& go) {
    return Play(1.0f, 1.0f, nullptr, Now(), go);
}

PlayHandle PlayableContainer::Play(const float volume, const float pitch, const Engine::GameObject& go) {
    return Play(volume, pitch, nullptr, Now(), go);
}

PlayHandle PlayableContainer::Play(const float volume, const float pitch, MixerGroupPtr mixerGroup,
                                   const Engine::GameObject& go) {
    return Play(volume, pitch, std::move(mixerGroup), Now(), go);
}

PlayHandle PlayableContainer::Play(MixerGroupPtr mixerGroup, const Engine::GameObject& go) {
    return Play(1.0f, 1.0f, std::move(mixerGroup), Now(), go);
}

void PlayableContainer::ClearSceneObjectStates(const Engine::GameObject& go) {
    m_DelayedStates.erase(go.GetInstanceID());
}

void PlayableContainer::Stop(Engine::AudioSource& source) {
    source.Stop();
}

// Parks the current group in m_UserMixerGroup, from where Unmute puts it back.
void PlayableContainer::Mute() {
    m_UserMixerGroup = m_MixerGroup;
    m_MixerGroup = VaulaMixer::GetMuteMixerGroup();
    _isMuted = true;
}

void PlayableContainer::Unmute() {
    _isMuted = false;
    m_MixerGroup = m_UserMixerGroup;
}

void PlayableContainer::RemovePlayerEntry(const Engine::GameObject& go) {
    m_PlayCounts.erase(go.GetInstanceID());
}

// Multiplies the caller's volume and pitch by this container's, drawing random values here if they
// are randomised. The caller's mixer group wins unless it is null or this container overrides it.
PlayParams PlayableContainer::SetupPrePlay(const float volume, const float pitch, MixerGroupPtr mixerGroup) const {
    const float mixedVolume = RuntimeVolume() * volume;
    const float mixedPitch = RunTimePitch() * pitch;
    if (!mixerGroup || m_OverrideParentMixerGroup) {
        mixerGroup = m_MixerGroup;
    }
    return PlayParams(mixedVolume, mixedPitch, std::move(mixerGroup));
}

bool PlayableContainer::GetDelayedState(const Engine::GameObject& go) {
    // An object seen for the first time gets an entry set to false, so this read can grow the map.
    return m_DelayedStates.try_emplace(go.GetInstanceID(), false).first->second;
}

void PlayableContainer::SetDelayedState(const Engine::GameObject& go, const bool state) {
    m_DelayedStates[go.GetInstanceID()] = state;
}

int PlayableContainer::GetPlayCount(const Engine::GameObject& go) const {
    const auto found = m_PlayCounts.find(go.GetInstanceID());
    // An object without an entry gives -1, which tells it apart from one whose count was reset to
    // 0.
    return found == m_PlayCounts.end() ? -1 : found->second;
}

void PlayableContainer::IncreasePlayCount(const Engine::GameObject& go) {
    // A new entry starts at 0, so the first play makes the count 1.
    ++m_PlayCounts[go.GetInstanceID()];
}

void PlayableContainer::ResetPlayCount(const Engine::GameObject& go) {
    // Drops the counts of all game objects, not just this one; the others read as -1 until they
    // play again.
    m_PlayCounts.clear();
    m_PlayCounts[go.GetInstanceID()] = 0;
}

void PlayableContainer::ResetDelay(const Engine::GameObject& go) {
    SetDelayedState(go, false);
}

// Delays just the first play of a run: with m_Delay at 0.5, a request for 10.0 is moved to 10.5,
// and later ones keep their time until the delay flag is cleared.
double PlayableContainer::ApplyDelay(const double scheduledTime, const Engine::GameObject& go) {
    if (m_DelayActive && m_Delay > 0.0f && !GetDelayedState(go)) {
        SetDelayedState(go, true);
        return scheduledTime + static_cast<double>(m_Delay);
    }
    return scheduledTime;
}

bool PlayableContainer::IsNotMultiple(const int count, const int divisor) {
    // A remainder by 0 is undefined, so 0 is treated as having itself as its only multiple.
    if (divisor == 0) {
        return count != 0;
    }
    // Each int is a multiple of -1, and the smallest int % -1 would overflow.
    if (divisor == -1) {
        return false;
    }
    return count % divisor != 0;
}

// The playlist's own override replaces the incoming cooldown first; the child last played may then
// replace that. Before the first play there is no child to ask.
float PlaylistContainer::DownStreamCoolDownThrough(const PlayableContainer* const lastPlayed,
                                                   const float coolDown) const {
    const float own = m_OverrideParentCooldown ? m_CoolDown : coolDown;
    return lastPlayed == nullptr ? own : lastPlayed->GetDownStreamCoolDown(own);
}

// Passes the mixed values down as the child's input, so levels multiply: a caller at 0.8 and a
// playlist at 0.5 give the child 0.4, to which it applies its own volume. Delays of playlist and
// child add up in the same way.
PlayHandle PlaylistContainer::PlayChild(PlayableContainer& child, const float volume, const float pitch,
                                        MixerGroupPtr mixerGroup, const double scheduledTime,
                                        const Engine::GameObject& go) {
    const PlayParams params = SetupPrePlay(volume, pitch, std::move(mixerGroup));
    const double scheduled = ApplyDelay(scheduledTime, go);
    return child.Play(params.mixedVolume, params.mixedPitch, params.finalMixerGroup, scheduled, go);
}

// Must run after the play count has been raised. At the end of a run it clears the delay flag and
// the count, so the next request starts afresh.
PlayHandle PlaylistContainer::FinishPlay(PlayHandle handle, const Engine::GameObject& go) {
    const bool more = HasMoreToPlay(go);
    if (!more) {
        SetDelayedState(go, false);
        ResetPlayCount(go);
    }
    // Replaces the child's answer with the playlist's, which also covers the children still to
    // come.
    handle.hasMoreToPlay = more;
    return handle;
}

bool PlaylistContainer::PlaylistHasMoreToPlay(PlayableContainer* const lastPlayed, const int childCount,
                                              const Engine::GameObject& go) {
    // A child with repeats left keeps the playlist going in either mode, before its own count is
    // looked at.
    if (lastPlayed != nullptr && lastPlayed->HasMoreToPlay(go)) {
        return true;
    }
    if (PlayModeType() != PlayMode::Continuous) {
        return false;
    }
    const int count = GetPlayCount(go);
    if (!m_Loop) {
        // With three children, counts 1 and 2 mean more to play and 3 ends the run. A count just
        // reset to 0 also gives false, so asking a finished playlist again does not restart it.
        return IsNotMultiple(count, childCount);
    }
    if (!m_NumLoopsOn) {
        return true;
    }
    // Two loops over three children end at count 6.
    return IsNotMultiple(count, m_NumLoops * childCount);
}

void PlaylistContainer::AppendClipNames(const PlayableContainer* const child, std::vector<std::string>& names) {
    if (child != nullptr) {
        const std::vector<std::string> below = child->GetAllClipNamesInContainer();
        names.insert(names.end(), below.begin(), below.end());
    }
}

}  // namespace Vaula::Common
