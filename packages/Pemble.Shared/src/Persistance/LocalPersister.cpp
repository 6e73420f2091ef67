/*
 * Keeps save texts as files in one game folder, which is created whenever its path is asked for.
 * The reading, writing, deleting and moving-aside steps turn a name into a path through the same
 * function, so they agree on the file. A save goes to a temporary neighbour first and then takes
 * the real name by a rename. An unreadable file is renamed out of the way and reported by an
 * exception.
 */
#include "Pemble/Shared/Persistance/LocalPersister.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Engine/Application.hpp"
#include "Runtime/DateTime.hpp"
#include "Runtime/Log.hpp"

namespace fs = std::filesystem;

namespace Pemble::Shared {

// An empty side adds no separator, and a slash already present at the joint is not supplemented:
// "a" and "b" give "a/b", as do "a/" and "b".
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
    // Existing folders are no error here, so this can run on each request, and callers can open or
    // list files without checking for the folder.
    fs::create_directories(path);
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
    // The length test keeps the subtraction from wrapping below zero. "inventory.json" becomes
    // "_inventory.json", "settings" becomes "_settings.json", and an empty name becomes "_.json".
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        name += suffix;
    }
    return JoinPath(applicationPathsProvider_->GetPersistantDataPath(), name);
}

namespace {

[[noreturn]] void ThrowIoError(const std::string& what, const std::string& path) {
    throw Runtime::Exception(what + " '" + path + "': " + std::strerror(errno));
}

}  // namespace

// Every save is flushed to disk, whatever the caller asks: that is what makes it atomic.
void LocalPersister::WriteText(const std::string& fileName, const std::string& text, bool /*flush*/) {
    const std::string path = GetSaveFilePath(fileName);
    // Lies in the same folder as the target, hence normally on the same file system, which rename
    // needs.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        ThrowIoError("Could not create save file", temporary);
    }
    const std::string content = text + "\n";
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // The data must be on disk before the rename makes it the save; a crash between the
    // two leaves the previous file in place.
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Runs even after a failed write, so the handle is released, and its result counts because
    // closing can still report an error.
    const bool closed = std::fclose(file) == 0;
    if (!written || !synced || !closed) {
        std::remove(temporary.c_str());
        ThrowIoError("Could not write save file", temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        ThrowIoError("Could not replace save file", path);
    }
}

std::optional<std::string> LocalPersister::ReadText(const std::string& fileName) {
    const std::string path = GetSaveFilePath(fileName);
    // A missing file gives no value, an existing empty one an empty string; Load treats both as no
    // data.
    if (!fs::exists(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ThrowIoError("Could not open save file", path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void LocalPersister::DeleteFile(const std::string& fileName) {
    const std::string path = GetSaveFilePath(fileName);
    std::error_code ignored;
    // The overload with an error code does not throw, so deleting a missing file passes quietly.
    fs::remove(path, ignored);
}

void LocalPersister::DeleteAllData() {
    const fs::path folder = applicationPathsProvider_->GetPersistantDataPath();
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The extension starts at the last dot, so files kept aside as ".json.corrupt-..." do not
        // match and survive.
        if (entry.is_regular_file() && entry.path().extension() == FILE_SUFFIX) {
            fs::remove(entry.path());
        }
    }
}

void LocalPersister::MoveAsideUnreadable(const std::string& fileName, const std::string& reason) {
    const std::string path = GetSaveFilePath(fileName);
    const std::string stamp = Runtime::DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    std::string keptAs = path + ".corrupt-" + stamp;
    // Two failures within one second share a stamp, so -1, -2 and so on are tried; renaming onto
    // an existing file could replace the earlier copy.
    for (int n = 1; fs::exists(keptAs); ++n) {
        keptAs = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    // Throws a filesystem error of its own if the move fails, in which case
    // CorruptSaveDataException is not raised. After a successful move the next load finds no file.
    fs::rename(path, keptAs);
    const std::string message = "Save file '" + path + "' could not be read (" + reason + "); kept as '" + keptAs + "'.";
    Runtime::Log(Runtime::LogLevel::Warning, message);
    throw CorruptSaveDataException(message, keptAs);
}

}  // namespace Pemble::Shared
