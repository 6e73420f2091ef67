/*
 * Plays its children in list order, one child per request, and wraps round at the end. The next
 * index and the last played index are shared by all game objects, while play counts and delay
 * flags are kept per object. Play moves the index and count before FinishPlay, because the answer
 * to whether more follows depends on both.
 */
#include "Vaula/Common/Containers/SequencePlayableContainer.hpp"

#include "Vaula/VaulaDebug.hpp"

namespace Vaula::Common {

PlayableContainer* SequencePlayableContainer::ChildAt(const int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Containers.size()) {
        return nullptr;
    }
    return m_Containers[static_cast<std::size_t>(index)].get();
}

// Goes back to the first child whatever the play mode, and leaves the children's own state alone.
void SequencePlayableContainer::HardResetContainer(const Engine::GameObject& go) {
    mNextContainerIndex = 0;
    ResetPlayCount(go);
}

float SequencePlayableContainer::GetDownStreamCoolDown(const float coolDown) const {
    return DownStreamCoolDownThrough(ChildAt(mLastPlayedIndex), coolDown);
}

PlayHandle SequencePlayableContainer::Play(const float volume, const float pitch, MixerGroupPtr mixerGroup,
                                           const double scheduledTime, const Engine::GameObject& go) {
    if (m_Containers.empty()) {
        VaulaDebug::LogWarning("Request to play an empty Sequence container!!");
        return PlayHandle();
    }
    // The shared pointer keeps the child alive for the whole call, even if the list changes
    // meanwhile.
    const std::shared_ptr<PlayableContainer> child =
        ChildAt(mNextContainerIndex) == nullptr ? nullptr : m_Containers[static_cast<std::size_t>(mNextContainerIndex)];
    if (!child) {
        return PlayHandle();
    }
    PlayHandle handle = PlayChild(*child, volume, pitch, std::move(mixerGroup), scheduledTime, go);
    mLastPlayedIndex = mNextContainerIndex;
    // The sequence stays on a child that still has repeats, so the play count counts finished
    // children rather than single plays. With three children the index runs 0, 1, 2, 0.
    if (!child->HasMoreToPlay(go)) {
        mNextContainerIndex = (mNextContainerIndex + 1) % static_cast<int>(m_Containers.size());
        IncreasePlayCount(go);
    }
    return FinishPlay(std::move(handle), go);
}

bool SequencePlayableContainer::HasMoreToPlay(const Engine::GameObject& go) {
    return PlaylistHasMoreToPlay(ChildAt(mLastPlayedIndex), static_cast<int>(m_Containers.size()), go);
}

void SequencePlayableContainer::ResetContainer(const Engine::GameObject& go) {
    // A continuous playlist set to reset starts over. Otherwise the sequence moves on to the child
    // after the last one played, and its play count is kept.
    if (m_ResetPlaylist && m_PlayModeType == PlayMode::Continuous) {
        mNextContainerIndex = 0;
        ResetPlayCount(go);
    } else if (!m_Containers.empty()) {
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
        AppendClipNames(child.get(), names);
    }
    return names;
}

}  // namespace Vaula::Common
