#include "Vaula/Common/Containers/RandomPlayableContainer.hpp"

#include "Engine/Random.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/VaulaDebug.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Vaula::Common {

namespace {
int DrawWeight(const ContainerData& entry) {
    return std::max(entry.weight, 0);
}
}  // namespace

void RandomPlayableContainer::SetAvoidRepeat(const bool avoidRepeat) {
    m_AvoidRepeat = avoidRepeat;
    if (!avoidRepeat) {
        m_LastContainersPlayed.clear();
    }
}

void RandomPlayableContainer::OnEnable() {
    _nextContainerIndex = data.empty() ? 0 : WeightedRandom();
    m_LastContainersPlayed.clear();
    playStamps_.assign(data.size(), 0);
    playClock_ = 0;
}

int RandomPlayableContainer::WeightedRandom() const {
    if (data.empty()) {
        return -1;
    }
    // Summed in 64 bits: two weights near INT_MAX overflow an int.
    std::int64_t total = 0;
    for (const ContainerData& entry : data) {
        total += DrawWeight(entry);
    }
    if (total == 0) {
        // Nothing has a chance; the first entry stands in, as an unweighted pick would.
        return 0;
    }
    // r in [0, total): entry i owns the r values [passed, passed + weight), so each entry
    // is chosen in proportion to its weight and a zero weight is never chosen. A total
    // past the int range is drawn in floating point.
    std::int64_t r = 0;
    if (total <= INT32_MAX) {
        r = Engine::Random::Range(0, static_cast<int>(total));
    } else {
        const double drawn = static_cast<double>(Engine::Random::value()) * static_cast<double>(total);
        r = std::min(static_cast<std::int64_t>(drawn), total - 1);
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::int64_t weight = DrawWeight(data[i]);
        if (r < weight) {
            return static_cast<int>(i);
        }
        r -= weight;
    }
    throw Runtime::Exception("The code should never reach here!");
}

int RandomPlayableContainer::GetNewContainerIndexAvoidingRepeat() {
    for (int draw = 0; draw < MaxAvoidRepeatDraws; ++draw) {
        _nextContainerIndex = WeightedRandom();
        if (!IsRecent(_nextContainerIndex)) {
            return _nextContainerIndex;
        }
    }
    _nextContainerIndex = LeastRecentlyPlayedWithChance();
    return _nextContainerIndex;
}

bool RandomPlayableContainer::IsRecent(const int index) const {
    return std::find(m_LastContainersPlayed.begin(), m_LastContainersPlayed.end(), index) !=
           m_LastContainersPlayed.end();
}

std::uint64_t RandomPlayableContainer::StampOf(const std::size_t index) const {
    return index < playStamps_.size() ? playStamps_[index] : 0;
}

int RandomPlayableContainer::LeastRecentlyPlayedWithChance() const {
    // Outside the recent list: the entry whose last play is oldest (never played counts as
    // oldest of all).
    int best = -1;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const int index = static_cast<int>(i);
        if (DrawWeight(data[i]) == 0 || IsRecent(index)) {
            continue;
        }
        if (best < 0 || StampOf(i) < StampOf(static_cast<std::size_t>(best))) {
            best = index;
        }
    }
    if (best >= 0) {
        return best;
    }
    // Only recent entries have a chance (weights such as {1, 1, 0}): the list runs oldest
    // first, so its first entry with a chance is the one played longest ago.
    for (const int index : m_LastContainersPlayed) {
        if (ChildAt(index) != nullptr && DrawWeight(data[static_cast<std::size_t>(index)]) > 0) {
            return index;
        }
    }
    return _nextContainerIndex;
}

void RandomPlayableContainer::NotePlayed(const int index) {
    playStamps_.resize(data.size(), 0);
    playStamps_[static_cast<std::size_t>(index)] = ++playClock_;
    if (!m_AvoidRepeat) {
        return;
    }
    // A replayed recent entry moves to the back: it is now the most recent one, and the
    // fallback above must not pick it again next.
    std::erase(m_LastContainersPlayed, index);
    m_LastContainersPlayed.push_back(index);
    if (static_cast<int>(m_LastContainersPlayed.size()) > static_cast<int>(data.size()) - 1) {
        m_LastContainersPlayed.erase(m_LastContainersPlayed.begin());
    }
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
    if (!child) {
        return PlayHandle();
    }
    PlayHandle handle = PlayChild(*child, volume, pitch, std::move(mixerGroup), scheduledTime, go);
    _lastPlayedIndex = _nextContainerIndex;

    NotePlayed(_lastPlayedIndex);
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
