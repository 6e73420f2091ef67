#pragma once
#include <memory>
#include <string>

#include "Pemble/Shared/Persistance/ApplicationPathsProvider.hpp"
#include "Pemble/Shared/Persistance/ILocalPersister.hpp"

namespace Pemble::Shared {

// Files are named "_" + base name + ".json" in the game folder; each holds the JSON text
// on one line followed by a line end.
class LocalPersister final : public ILocalPersister {
public:
    static constexpr const char* FILE_NAME_SEPARATOR = "_";
    static constexpr const char* FILE_SUFFIX = ".json";

    explicit LocalPersister(std::shared_ptr<const ApplicationPathsProvider> applicationPathsProvider);

    void DeleteAllData() override;

    std::string GetSaveFilePath(const std::string& fileName = {}) const;

protected:
    void WriteText(const std::string& fileName, const std::string& text, bool flush) override;
    std::optional<std::string> ReadText(const std::string& fileName) override;
    void DeleteFile(const std::string& fileName) override;
    [[noreturn]] void MoveAsideUnreadable(const std::string& fileName, const std::string& reason) override;

private:
    std::shared_ptr<const ApplicationPathsProvider> applicationPathsProvider_;
};

}  // namespace Pemble::Shared
