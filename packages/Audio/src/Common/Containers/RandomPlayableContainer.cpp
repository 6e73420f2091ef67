/*
 * Plays one child per call, picked at random by weight, and can steer away from recently played
 * ones. The pick is made ahead: OnEnable draws the first index, Play uses the stored index and
 * draws the following one once the child has nothing more to play. The index just played is kept
 * apart from the next one, because the cool-down and has-more queries concern the child that was
 * played. The list of recent indexes is filled by Play and consulted when the next index is drawn.
 */
#include "Vaula/Common/Containers/RandomPlayableContainer.hpp"

#include "Engine/Random.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/VaulaDebug.hpp"

#include <algorithm>
#include <utility>

namespace Vaula::Common {

namespace {
// A negative weight counts as zero, so it cannot shrink the total or break the ranges in
// WeightedRandom.
int DrawWeight(const ContainerData& entry) {
    return std::max(entry.weight, 0);
}
}  // namespace

void RandomPlayableContainer::SetAvoidRepeat(const bool avoidRepeat) {
    m_AvoidRepeat = avoidRepeat;
    // Dropping the history means a later switch back on starts fresh. The index already drawn for
    // the next play is kept.
    if (!avoidRepeat) {
        m_LastContainersPlayed.clear();
    }
}

void RandomPlayableContainer::OnEnable() {
    _nextContainerIndex = data.empty() ? 0 : WeightedRandom();
    m_LastContainersPlayed.clear();
}

// Returns -1 only for an empty list, which ChildAt turns into null.
int RandomPlayableContainer::WeightedRandom() const {
    if (data.empty()) {
        return -1;
    }
    int total = 0;
    for (const ContainerData& entry : data) {
        total += DrawWeight(entry);
    }
    if (total == 0) {
        // Nothing has a chance; the first entry stands in, as an unweighted pick would.
        return 0;
    }
    // r in [0, total): entry i owns the r values [passed, passed + weight), so each entry
    // is chosen in proportion to its weight and a zero weight is never chosen.
    int r = Engine::Random::Range(0, total);
    // With weights 2, 0 and 3 the total is 5. A draw of 3 passes entry 0 and becomes 1, passes
    // entry 1 unchanged because 1 < 0 fails, and stops at entry 2. Draws 0 and 1 pick entry 0; 2
    // to 4 pick entry 2.
    for (std::size_t i = 0; i < data.size(); ++i) {
        const int weight = DrawWeight(data[i]);
        if (r < weight) {
            return static_cast<int>(i);
        }
        r -= weight;
    }
    throw Runtime::Exception("The code should never reach here!");
}

int RandomPlayableContainer::GetNewContainerIndexAvoidingRepeat() {
    const auto recent = [this](const int index) {
        return std::find(m_LastContainersPlayed.begin(), m_LastContainersPlayed.end(), index) !=
               m_LastContainersPlayed.end();
    };
    // The number of draws is bounded because the recent children may hold all the weight, in which
    // case redrawing would never end.
    for (int draw = 0; draw < MaxAvoidRepeatDraws; ++draw) {
        _nextContainerIndex = WeightedRandom();
        if (!recent(_nextContainerIndex)) {
            return _nextContainerIndex;
        }
    }
    // Every draw fell on a recent child (only recent children have a chance): take the
    // one played longest ago.
    if (!m_LastContainersPlayed.empty()) {
        _nextContainerIndex = m_LastContainersPlayed.front();
    }
    return _nextContainerIndex;
}

int RandomPlayableContainer::NextIndex() {
    return m_AvoidRepeat ? GetNewContainerIndexAvoidingRepeat() : WeightedRandom();
}

const PlayableContainer* RandomPlayableContainer::ChildAt(const int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= data.size()) {
        return nullptr;
    }
    return data[static_cast<std::size_t>(index)].playableContainer.get();
}

PlayableContainer* RandomPlayableContainer::ChildAt(const int index) {
    // Reuses the const overload's bounds check. The constness is only added by that call, as the
    // shared pointer itself refers to a non-const child.
    return const_cast<PlayableContainer*>(std::as_const(*this).ChildAt(index));
}

float RandomPlayableContainer::GetDownStreamCoolDown(const float coolDown) const {
    return DownStreamCoolDownThrough(ChildAt(_lastPlayedIndex), coolDown);
}

PlayHandle RandomPlayableContainer::Play(const float volume, const float pitch, MixerGroupPtr mixerGroup,
                                         const double scheduledTime, const Engine::GameObject& go) {
    if (data.empty()) {
        VaulaDebug::LogWarning("Request to play an empty Random container.");
        return PlayHandle();
    }
    // Hold the child: a callback further down may not drop it from under us.
    const std::shared_ptr<PlayableContainer> child =
        ChildAt(_nextContainerIndex) == nullptr ? nullptr
                                                : data[static_cast<std::size_t>(_nextContainerIndex)].playableContainer;
    // Leaves before any index, history or play count changes.
    if (!child) {
        return PlayHandle();
    }
    PlayHandle handle = PlayChild(*child, volume, pitch, std::move(mixerGroup), scheduledTime, go);
    // Must come before the next draw, which overwrites _nextContainerIndex.
    _lastPlayedIndex = _nextContainerIndex;

    // A child with more to play is played again under the same index, so the search keeps it from
    // entering the history twice.
    if (m_AvoidRepeat && std::find(m_LastContainersPlayed.begin(), m_LastContainersPlayed.end(), _lastPlayedIndex) ==
                             m_LastContainersPlayed.end()) {
        m_LastContainersPlayed.push_back(_lastPlayedIndex);
        // The history holds at most one index fewer than there are children, leaving one to
        // choose: with three children, a third entry pushes out the oldest. With a single child
        // the history empties at once.
        if (static_cast<int>(m_LastContainersPlayed.size()) > static_cast<int>(data.size()) - 1) {
            m_LastContainersPlayed.erase(m_LastContainersPlayed.begin());
        }
    }
    // While the child has more to play, the index stays put and the count does not rise, so the
    // next Play continues with the same child. The draw follows the history update, so the child
    // just played already counts as recent.
    if (!child->HasMoreToPlay(go)) {
        _nextContainerIndex = NextIndex();
        IncreasePlayCount(go);
    }
    return FinishPlay(std::move(handle), go);
}

bool RandomPlayableContainer::HasMoreToPlay(const Engine::GameObject& go) {
    return PlaylistHasMoreToPlay(ChildAt(_lastPlayedIndex), static_cast<int>(data.size()), go);
}

void RandomPlayableContainer::ResetContainer(const Engine::GameObject& go) {
    // Drawn with the history intact, so a reset still steers away from recent children when
    // avoidance is on.
    _nextContainerIndex = NextIndex();
    ResetPlayCount(go);
    for (const ContainerData& entry : data) {
        if (entry.playableContainer) {
            entry.playableContainer->ResetContainer(go);
        }
    }
    SetDelayedState(go, false);
}

std::vector<std::string> RandomPlayableContainer::GetAllClipNamesInContainer() const {
    std::vector<std::string> names;
    for (const ContainerData& entry : data) {
        AppendClipNames(entry.playableContainer.get(), names);
    }
    return names;
}

}  // namespace Vaula::Common
