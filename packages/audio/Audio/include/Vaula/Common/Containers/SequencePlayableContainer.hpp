/*
 * Holds the place in the sequence as plain members of the container, not per game object, so
 * everything that plays the same instance shares one position. Children are held by shared
 * pointer, so a child can also belong to other owners. Loading and an index reset both rewind that
 * shared position.
 */
#pragma once
// Plays its children in turn, one per step or all of them continuously, wrapping round.
#include "Vaula/Common/Containers/PlayableContainer.hpp"

#include <memory>

namespace Vaula::Common {

class SequencePlayableContainer : public PlaylistContainer {
public:
    explicit SequencePlayableContainer(std::string assetName = {}) : PlaylistContainer(std::move(assetName)) {}

    // --- Stored (authored) fields ---
    std::vector<std::shared_ptr<PlayableContainer>> m_Containers;
    PlayMode m_PlayModeType = PlayMode::Step;
    bool m_ResetPlaylist = false;
    std::string m_ContainerName = "New_Sequence_Container";

    const std::string& VaulaName() const override { return m_ContainerName; }
    PlayMode PlayModeType() const override { return m_PlayModeType; }
    void SetPlayModeType(const PlayMode mode) override { m_PlayModeType = mode; }
    bool ResetPlaylist() const noexcept { return m_ResetPlaylist; }
    int NextContainerIndex() const noexcept { return mNextContainerIndex; }
    int LastPlayedIndex() const noexcept { return mLastPlayedIndex; }

    // What loading the asset does: the sequence starts at its first child.
    void OnEnable() { mNextContainerIndex = 0; }
    // Only the next index moves; with mLastPlayedIndex at 2, the pair reads 0 and 2 afterwards.
    void ResetContainerIndex() { mNextContainerIndex = 0; }
    void HardResetContainer(const Engine::GameObject& go);

    float GetDownStreamCoolDown(float coolDown) const override;
    using PlayableContainer::Play;
    PlayHandle Play(float volume, float pitch, MixerGroupPtr mixerGroup, double scheduledTime,
                    const Engine::GameObject& go) override;
    void ResetContainer(const Engine::GameObject& go) override;
    std::vector<std::string> GetAllClipNamesInContainer() const override;
    bool HasMoreToPlay(const Engine::GameObject& go) override;

private:
    // Const covers the list, not the child: const methods get a mutable pointer through it.
    PlayableContainer* ChildAt(int index) const;

    int mNextContainerIndex = 0;
    // Starts at 0, which is also the first child's index, so 0 alone does not show that anything
    // has played.
    int mLastPlayedIndex = 0;
};

}  // namespace Vaula::Common
