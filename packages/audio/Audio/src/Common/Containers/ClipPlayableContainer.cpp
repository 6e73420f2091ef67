/*
 * Turns one clip into a play handle, with loop counting and a one-time start delay tracked per
 * game object. Play mixes the parameters, applies the delay, raises the play count and then asks
 * HasMoreToPlay, which reads that new count, so the order matters.
 */
#include "Vaula/Common/Containers/ClipPlayableContainer.hpp"

#include "Vaula/VaulaDebug.hpp"

namespace Vaula::Common {

float ClipPlayableContainer::GetDownStreamCoolDown(const float coolDown) const {
    return m_OverrideParentCooldown ? m_CoolDown : coolDown;
}

PlayHandle ClipPlayableContainer::Play(const float volume, const float pitch, MixerGroupPtr mixerGroup,
                                       const double scheduledTime, const Engine::GameObject& go) {
    // A container without a clip gives back a default handle before any count or delay state is
    // touched.
    if (!clipName) {
        VaulaDebug::LogWarning(
            "Setting AudioSource parameters with a null clip is not allowed. Aborting the play request. Make sure "
            "there is an AudioClip assigned to this ClipContainer (name: " +
            VaulaName());
        return PlayHandle();
    }
    const PlayParams params = SetupPrePlay(volume, pitch, std::move(mixerGroup));
    const double scheduled = ApplyDelay(scheduledTime, go);
    IncreasePlayCount(go);
    const bool more = HasMoreToPlay(go);
    // The last repeat clears the delay flag, so the next run waits for m_Delay again.
    if (!more) {
        SetDelayedState(go, false);
    }
    return PlayHandle(scheduled, more, clipName, params.mixedVolume, params.mixedPitch, params.finalMixerGroup,
                      m_StartTime, m_RandomStart);
}

void ClipPlayableContainer::ResetContainer(const Engine::GameObject& go) {
    SetDelayedState(go, false);
    ResetPlayCount(go);
}

std::vector<std::string> ClipPlayableContainer::GetAllClipNamesInContainer() const {
    return {clipName.value_or(std::string())};
}

bool ClipPlayableContainer::HasMoreToPlay(const Engine::GameObject& go) {
    if (!m_Loop) {
        return false;
    }
    if (!m_NumLoopsOn) {
        return true;
    }
    // With m_NumLoops at 3, counts 1 and 2 give true and 3 gives false; count 4 starts the next
    // round.
    return IsNotMultiple(GetPlayCount(go), m_NumLoops);
}

}  // namespace Vaula::Common
