#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Pemble/Shared/Persistance/ApplicationPathsProvider.hpp"
#include "Pemble/Shared/Persistance/ILocalPersister.hpp"

namespace Pemble::Shared {

// Files are named "_" + base name + ".json" in the game folder; each holds the JSON text
// on one line followed by a line end. A save that exists but cannot be opened (a folder, a
// pipe, a device, no permission) is left as it is: Load answers none, logged once, and
// every later save of that file is refused with a log line, so nothing that may still be
// readable is written over. A save that fails to write is logged once per file until one
// succeeds (which is logged too); the caller runs in memory meanwhile. A save folder that
// cannot be created is treated alike: logged once, and the saves in it run in memory.
// Main thread only.
class LocalPersister final : public ILocalPersister {
public:
    static constexpr const char* FILE_NAME_SEPARATOR = "_";
    static constexpr const char* FILE_SUFFIX = ".json";
    // Far above any real save; a larger file is damaged and is kept aside unread, so no
    // save writes one (it fails as a write does).
    static constexpr std::uint64_t kMaxSaveFileBytes = 4u << 20;

    explicit LocalPersister(std::shared_ptr<const ApplicationPathsProvider> applicationPathsProvider);

    void DeleteAllData() override;

    std::string GetSaveFilePath(const std::string& fileName = {}) const;

protected:
    bool WriteText(const std::string& fileName, const std::string& text, bool flush) override;
    std::optional<std::string> ReadText(const std::string& fileName) override;
    void DeleteFile(const std::string& fileName) override;
    [[noreturn]] void MoveAsideUnreadable(const std::string& fileName, const std::string& reason) override;

private:
    std::shared_ptr<const ApplicationPathsProvider> applicationPathsProvider_;
    std::set<std::string> unopenable_;  // paths found unopenable on load
    std::set<std::string> unwritten_;   // paths whose last write failed
};

}  // namespace Pemble::Shared
