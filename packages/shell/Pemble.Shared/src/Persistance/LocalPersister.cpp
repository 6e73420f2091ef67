#include "Pemble/Shared/Persistance/LocalPersister.hpp"

#include <filesystem>

#include "Engine/Application.hpp"
#include "FileIo/FileIo.hpp"
#include "Runtime/Log.hpp"
#include "Runtime/SaveFile.hpp"

namespace fs = std::filesystem;

namespace Pemble::Shared {

std::string JoinPath(const std::string& left, const std::string& right) {
    if (left.empty()) {
        return right;
    }
    if (right.empty()) {
        return left;
    }
    if (left.back() == '/' || right.front() == '/') {
        return left + right;
    }
    return left + '/' + right;
}

ApplicationPathsProvider::ApplicationPathsProvider(std::string prefix) : gamePrefix_(std::move(prefix)) {}

std::string ApplicationPathsProvider::GetPersistantDataPath() const {
    const std::string path =
        JoinPath(JoinPath(Engine::Application::persistentDataPath(), BasePrefix), gamePrefix_);
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        // A file where a folder should be, or no right to make one: the saves under it read
        // as unopenable and run in memory. Said once, not at every save.
        if (!folderFailed_) {
            folderFailed_ = true;
            Runtime::Log(Runtime::LogLevel::Warning, "Could not create the save folder '" + path + "': " +
                                                         error.message() + "; the game's data is kept in memory only.");
        }
    } else {
        folderFailed_ = false;
    }
    return path;
}

LocalPersister::LocalPersister(std::shared_ptr<const ApplicationPathsProvider> applicationPathsProvider)
    : applicationPathsProvider_(std::move(applicationPathsProvider)) {
    if (!applicationPathsProvider_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "applicationPathsProvider");
    }
}

std::string LocalPersister::GetSaveFilePath(const std::string& fileName) const {
    std::string name = FILE_NAME_SEPARATOR + fileName;
    const std::string suffix = FILE_SUFFIX;
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        name += suffix;
    }
    return JoinPath(applicationPathsProvider_->GetPersistantDataPath(), name);
}

// Every save is written atomically, whatever the caller asks about flushing. A file that
// could not be opened when it was loaded may still hold the player's data: never written over.
bool LocalPersister::WriteText(const std::string& fileName, const std::string& text, bool /*flush*/) {
    const std::string path = GetSaveFilePath(fileName);
    if (unopenable_.contains(path)) {
        Runtime::Log(Runtime::LogLevel::Warning,
                     "Save file '" + path + "' could not be opened when it was loaded; this save is kept in memory only.");
        return false;
    }
    // Its reader would keep a larger file aside unread: the previous file stays instead.
    if (text.size() + 1 > kMaxSaveFileBytes) {
        Runtime::Log(Runtime::LogLevel::Warning, "Save file '" + path + "' would hold " + std::to_string(text.size() + 1) +
                                                     " bytes, more than the " + std::to_string(kMaxSaveFileBytes) +
                                                     " it may; not written, this save is kept in memory only.");
        return false;
    }
    try {
        Runtime::WriteFileAtomically(path, text + "\n");
    } catch (const Runtime::Exception& error) {
        // Once per file until a write succeeds: a full disk fails every save of every frame.
        if (unwritten_.insert(path).second) {
            Runtime::Log(Runtime::LogLevel::Warning,
                         std::string(error.what()) + "; save file '" + path +
                             "' is kept in memory until a write succeeds, and its next save tries again.");
        }
        return false;
    }
    if (unwritten_.erase(path) != 0) {
        Runtime::Log(Runtime::LogLevel::Info, "Save file '" + path + "' is written again.");
    }
    return true;
}

std::optional<std::string> LocalPersister::ReadText(const std::string& fileName) {
    const std::string path = GetSaveFilePath(fileName);
    // What a save killed before its rename left behind; the file itself is whole.
    Runtime::RemoveStaleTemporary(path);
    FileIo::ReadResult read = FileIo::ReadBounded(path, kMaxSaveFileBytes);
    switch (read.status) {
        case FileIo::ReadStatus::Read: return std::move(read.content);
        case FileIo::ReadStatus::Missing: return std::nullopt;
        case FileIo::ReadStatus::TooLarge: MoveAsideUnreadable(fileName, read.error);
        case FileIo::ReadStatus::Unreadable: break;
    }
    // A folder, a pipe, a device or no permission: perhaps fixed later, so left as it is.
    if (unopenable_.insert(path).second) {
        Runtime::Log(Runtime::LogLevel::Warning,
                     read.error + "; the file is left as it is and this data is kept in memory only.");
    }
    return std::nullopt;
}

// No file is nothing to delete; any other failure reaches the caller, which must not
// believe the player's data gone while it is still there.
void LocalPersister::DeleteFile(const std::string& fileName) {
    const std::string path = GetSaveFilePath(fileName);
    std::error_code error;
    fs::remove(path, error);
    if (error) {
        throw Runtime::Exception("Could not delete save file '" + path + "': " + error.message());
    }
}

void LocalPersister::DeleteAllData() {
    const fs::path folder = applicationPathsProvider_->GetPersistantDataPath();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && entry->path().extension() == FILE_SUFFIX) {
            fs::remove(entry->path(), error);
            if (error) {
                break;
            }
        }
    }
    if (error) {
        throw Runtime::Exception("Could not delete the saves in '" + folder.string() + "': " + error.message());
    }
}

void LocalPersister::MoveAsideUnreadable(const std::string& fileName, const std::string& reason) {
    const std::string path = GetSaveFilePath(fileName);
    std::string keptAs = path;
    std::string message;
    try {
        keptAs = Runtime::MoveFileAside(path);
        message = "Save file '" + path + "' could not be read (" + reason + "); kept as '" + keptAs + "'.";
    } catch (const Runtime::Exception& error) {
        // It stays where it is (a read-only folder), so no save may replace it either.
        unopenable_.insert(path);
        message = "Save file '" + path + "' could not be read (" + reason + ") and is left where it is (" +
                  error.what() + "); this data is kept in memory only.";
    }
    Runtime::Log(Runtime::LogLevel::Warning, message);
    throw CorruptSaveDataException(message, keptAs);
}

}  // namespace Pemble::Shared
