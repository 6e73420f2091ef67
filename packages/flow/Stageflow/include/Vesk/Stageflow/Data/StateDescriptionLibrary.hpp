#pragma once
// The descriptions of a flow folder: every "*.json" file in it, each one description
// named after its file, with direct references resolved by name. A file that cannot be
// read (or that refers to one that cannot) is left out with its error logged and kept in
// Errors(); the rest of the folder is still usable. A description that contains itself,
// directly or through others, is such an error.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Vesk/Stageflow/Data/StateDescription.hpp"

namespace Vesk::Stageflow {

class StateDescriptionLibrary {
public:
    static StateDescriptionLibrary LoadFolder(const std::filesystem::path& folder);

    // The description of that name, or nullptr.
    std::shared_ptr<StateDescription> Find(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<StateDescription>, std::less<>>& Descriptions() const noexcept {
        return descriptions_;
    }
    const std::vector<std::string>& Errors() const noexcept { return errors_; }

    // Makes every description with an AssetId loadable at that address, so addressed
    // references reach it through the engine's assets.
    void RegisterAddresses() const;

private:
    std::map<std::string, std::shared_ptr<StateDescription>, std::less<>> descriptions_;
    std::vector<std::string> errors_;
};

}  // namespace Vesk::Stageflow
