#pragma once
// Authoring parents: a group mixes volume, pitch, mixer group and cooldown into the
// containers beneath it; a folder only organises them and ends the upward products.
#include "Vaula/Common/Containers/MixableContainer.hpp"

#include <memory>
#include <vector>

namespace Vaula::Common {
class PlayableContainer;
}

namespace Vaula::Editor {

class GroupContainer : public Common::MixableContainer {
public:
    explicit GroupContainer(std::string assetName = {}) : MixableContainer(std::move(assetName)) {}

    std::vector<std::shared_ptr<Common::BaseContainer>> m_Containers;
    std::string m_GroupContainerName = "New_Group";

    const std::string& VaulaName() const override { return m_GroupContainerName; }
    void Init(const std::vector<std::shared_ptr<Common::PlayableContainer>>& containers);
    float GetDownStreamCoolDown(float coolDown) const override;
};

class FolderContainer : public Common::BaseContainer {
public:
    explicit FolderContainer(std::string assetName = {}) : BaseContainer(std::move(assetName)) {}

    std::vector<std::shared_ptr<Common::BaseContainer>> m_Containers;
    std::string m_FolderContainerName = "New_Folder";

    const std::string& VaulaName() const override { return m_FolderContainerName; }
    void Init(const std::vector<std::shared_ptr<Common::BaseContainer>>& containers) { m_Containers = containers; }
};

class EventFolderContainer : public FolderContainer {
public:
    using FolderContainer::FolderContainer;
};

}  // namespace Vaula::Editor
