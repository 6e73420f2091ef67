#pragma once
#include <string>

namespace Pemble::Shared {

// Names the game's save folder: <persistent data path>/pemble/<game>.
class ApplicationPathsProvider {
public:
    static constexpr const char* BasePrefix = "pemble";

    explicit ApplicationPathsProvider(std::string prefix);

    // The game folder's full path; creates it (and any missing parents) on every call.
    // A folder that cannot be created throws nothing: the failure is logged once and the
    // path is answered all the same, so reads of it find nothing and writes fail there.
    std::string GetPersistantDataPath() const;

    const std::string& GamePrefix() const noexcept { return gamePrefix_; }

private:
    std::string gamePrefix_;
    mutable bool folderFailed_ = false;  // the failure was logged (main thread only)
};

// Joins path parts with '/', adding a separator only where neither neighbour has one
// and skipping empty parts.
std::string JoinPath(const std::string& left, const std::string& right);

}  // namespace Pemble::Shared
