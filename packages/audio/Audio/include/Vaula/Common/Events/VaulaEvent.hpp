#pragma once
// An audio event: a named list of actions on playable containers.
#include "Vaula/Common/Containers/PlayableContainer.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vaula {

enum class VaulaActionType { Play = 0, Stop = 1, Reset = 2, StopAll = 3 };

struct VaulaAction {
    VaulaAction() = default;
    VaulaAction(const VaulaActionType type, std::shared_ptr<Common::PlayableContainer> container)
        : actionType(type), targetPlayableContainer(std::move(container)) {}

    VaulaActionType actionType = VaulaActionType::Play;
    std::shared_ptr<Common::PlayableContainer> targetPlayableContainer;
};

class BaseEventContainer : public Common::BaseContainer {
protected:
    using BaseContainer::BaseContainer;
};

class VaulaEvent : public BaseEventContainer {
public:
    explicit VaulaEvent(std::string assetName = {}) : BaseEventContainer(std::move(assetName)) {}

    std::string vaulaName = "New_Event";
    std::vector<VaulaAction> actions;
    // Which pack the event's clips come from; informative only.
    std::optional<std::string> m_SoundPackName;

    const std::string& VaulaName() const override { return vaulaName; }
    const std::vector<VaulaAction>& Actions() const noexcept { return actions; }
    const std::optional<std::string>& SoundPackName() const noexcept { return m_SoundPackName; }
    void AddAction(VaulaAction action) { actions.push_back(std::move(action)); }
    // The clip names of the actions' containers, in action order; duplicates stay.
    std::vector<std::string> GetAllClipNamesInContainer() const;
};

}  // namespace Vaula

namespace Vaula::Common {
// Declared with the data model; nothing uses it.
enum class VaulaEventType { Play = 0, Stop = 1, Reset = 2 };
}  // namespace Vaula::Common
