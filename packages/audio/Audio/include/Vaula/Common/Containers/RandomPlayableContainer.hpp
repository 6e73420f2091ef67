#pragma once
// Plays one of its children, chosen by weight; optionally avoids repeating the children
// played most recently.
#include "Vaula/Common/Containers/PlayableContainer.hpp"

#include <cstdint>
#include <memory>

namespace Vaula::Common {

struct ContainerData {
    int weight = 0;
    std::shared_ptr<PlayableContainer> playableContainer;
};

class RandomPlayableContainer : public PlaylistContainer {
public:
    // Draws after which the avoid-repeat choice gives up redrawing and takes the least
    // recently played child with a chance: outside the recent list if there is one, else
    // the oldest entry of the list.
    static constexpr int MaxAvoidRepeatDraws = 32;

    explicit RandomPlayableContainer(std::string assetName = {}) : PlaylistContainer(std::move(assetName)) {}

    // --- Stored (authored) fields ---
    std::vector<ContainerData> data;
    int m_NumAvoidRepeating = 1;
    PlayMode m_PlayModeType = PlayMode::Step;
    std::string m_ContainerName = "New_Random_Container";

    const std::string& VaulaName() const override { return m_ContainerName; }
    PlayMode PlayModeType() const override { return m_PlayModeType; }
    void SetPlayModeType(const PlayMode mode) override { m_PlayModeType = mode; }
    bool AvoidRepeat() const noexcept { return m_AvoidRepeat; }
    // Switching it off forgets the recently played children.
    void SetAvoidRepeat(bool avoidRepeat);
    int AvoidRepeatingLast() const noexcept { return m_NumAvoidRepeating; }
    const std::vector<int>& LastContainersPlayed() const noexcept { return m_LastContainersPlayed; }
    int NextContainerIndex() const noexcept { return _nextContainerIndex; }
    int LastPlayedIndex() const noexcept { return _lastPlayedIndex; }

    // What loading the asset does: picks the first child and forgets the recent list.
    void OnEnable();

    // An index drawn in proportion to the weights (negative weights count as 0); -1 for
    // no entries, 0 when every weight is 0.
    int WeightedRandom() const;
    // A weighted draw outside the recently played children.
    int GetNewContainerIndexAvoidingRepeat();

    float GetDownStreamCoolDown(float coolDown) const override;
    using PlayableContainer::Play;
    PlayHandle Play(float volume, float pitch, MixerGroupPtr mixerGroup, double scheduledTime,
                    const Engine::GameObject& go) override;
    void ResetContainer(const Engine::GameObject& go) override;
    std::vector<std::string> GetAllClipNamesInContainer() const override;
    bool HasMoreToPlay(const Engine::GameObject& go) override;

private:
    int NextIndex();
    bool IsRecent(int index) const;
    int LeastRecentlyPlayedWithChance() const;
    std::uint64_t StampOf(std::size_t index) const;
    // Records a play for recency: its stamp, and its place at the back of the recent list.
    void NotePlayed(int index);
    const PlayableContainer* ChildAt(int index) const;
    PlayableContainer* ChildAt(int index);

    bool m_AvoidRepeat = false;
    std::vector<int> m_LastContainersPlayed;
    int _nextContainerIndex = 0;
    int _lastPlayedIndex = 0;
    // Per entry, the play clock's value at its last play (0: never played).
    std::vector<std::uint64_t> playStamps_;
    std::uint64_t playClock_ = 0;
};

}  // namespace Vaula::Common
