/*
 * Plays its child containers in list order, starting one child per call to Play. One index names
 * the child to start next, and another the child started last, which the cooldown and has-more
 * queries consult. Play moves on once the current child has nothing left, counts the finished
 * child for the game object, and clears that count when the sequence ends. Both indexes belong to
 * the container itself, while the play count is read and reset with a game object.
 */
#include "Vaula/Common/Containers/SequencePlayableContainer.hpp"

#include "Vaula/VaulaDebug.hpp"

namespace Vaula::Common {

// The negative test comes before the cast, because -1 as std::size_t would be a huge number. Null
// can mean an index out of range or an empty slot, so callers test the result.
PlayableContainer* SequencePlayableContainer::ChildAt(const int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Containers.size()) {
        return nullptr;
    }
    return m_Containers[static_cast<std::size_t>(index)].get();
}

void SequencePlayableContainer::HardResetContainer(const Engine::GameObject& go) {
    mNextContainerIndex = 0;
    ResetPlayCount(go);
}

// The cooldown chosen here is handed down as the parent value, so the child played last can
// replace it in turn. Without such a child, this container's own choice stands.
float SequencePlayableContainer::GetDownStreamCoolDown(const float coolDown) const {
    const float own = m_OverrideParentCooldown ? m_CoolDown : coolDown;
    const PlayableContainer* const child = ChildAt(mLastPlayedIndex);
    return child == nullptr ? own : child->GetDownStreamCoolDown(own);
}

PlayHandle SequencePlayableContainer::Play(const float volume, const float pitch, MixerGroupPtr mixerGroup,
                                           const double scheduledTime, const Engine::GameObject& go) {
    if (m_Containers.empty()) {
        VaulaDebug::LogWarning("Request to play an empty Sequence container!!");
        return PlayHandle();
    }
    const std::shared_ptr<PlayableContainer> child =
        ChildAt(mNextContainerIndex) == nullptr ? nullptr : m_Containers[static_cast<std::size_t>(mNextContainerIndex)];
    if (!child) {
        return PlayHandle();
    }
    const PlayParams params = SetupPrePlay(volume, pitch, std::move(mixerGroup));
    const double scheduled = ApplyDelay(scheduledTime, go);
    PlayHandle handle = child->Play(params.mixedVolume, params.mixedPitch, params.finalMixerGroup, scheduled, go);
    // Must be set before HasMoreToPlay(go) runs below, since that asks the child at this index
    // first.
    mLastPlayedIndex = mNextContainerIndex;
    if (!child->HasMoreToPlay(go)) {
        // The modulo wraps the sequence: with 3 children, index 2 is followed by 0.
        mNextContainerIndex = (mNextContainerIndex + 1) % static_cast<int>(m_Containers.size());
        IncreasePlayCount(go);
    }
    // Taken before the count is reset, because the answer depends on that count.
    const bool more = HasMoreToPlay(go);
    if (!more) {
        SetDelayedState(go, false);
        ResetPlayCount(go);
    }
    handle.hasMoreToPlay = more;
    return handle;
}

bool SequencePlayableContainer::HasMoreToPlay(const Engine::GameObject& go) {
    if (PlayableContainer* const child = ChildAt(mLastPlayedIndex); child != nullptr && child->HasMoreToPlay(go)) {
        return true;
    }
    // Outside Continuous mode a sequence is finished as soon as its current child is, though the
    // next index has already moved on for a later Play.
    if (m_PlayModeType != PlayMode::Continuous) {
        return false;
    }
    const int count = GetPlayCount(go);
    const int n = static_cast<int>(m_Containers.size());
    if (!m_Loop) {
        return IsNotMultiple(count, n);
    }
    if (!m_NumLoopsOn) {
        return true;
    }
    // The target is children times loops: 3 children and 2 loops compare the count with 6.
    return IsNotMultiple(count, m_NumLoops * n);
}

void SequencePlayableContainer::ResetContainer(const Engine::GameObject& go) {
    if (m_ResetPlaylist && m_PlayModeType == PlayMode::Continuous) {
        mNextContainerIndex = 0;
        ResetPlayCount(go);
    } else if (!m_Containers.empty()) {
        // Without a playlist reset the sequence carries on behind the child played last: after
        // index 1 of 3 comes 2.
        mNextContainerIndex = (mLastPlayedIndex + 1) % static_cast<int>(m_Containers.size());
    }
    for (const auto& child : m_Containers) {
        if (child) {
            child->ResetContainer(go);
        }
    }
    SetDelayedState(go, false);
}

std::vector<std::string> SequencePlayableContainer::GetAllClipNamesInContainer() const {
    std::vector<std::string> names;
    for (const auto& child : m_Containers) {
        if (child) {
            const std::vector<std::string> below = child->GetAllClipNamesInContainer();
            names.insert(names.end(), below.begin(), below.end());
        }
    }
    return names;
}

}  // namespace Vaula::Common
