#include "Runtime/SaveFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "Runtime/Exceptions.hpp"

namespace fs = std::filesystem;

namespace Runtime {

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

[[noreturn]] void ThrowIoError(const std::string& what, const std::string& path, const std::string& reason) {
    throw Exception(what + " '" + path + "': " + reason);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

std::optional<std::string> TryReadFile(const std::string& path) {
    // Non-blocking open: a pipe at the path must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = reason;
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int reason = errno;
            ::close(fd);
            errno = reason;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::string WriteTargetOf(const std::string& path) {
    // A link is followed to the file it names (links may chain, relative to their folder),
    // so that file is replaced and the link kept. A loop is cut off as the kernel does.
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) {
            break;
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            break;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

void RemoveStaleTemporary(const std::string& path) {
    const std::string temporary = WriteTargetOf(path) + kTemporarySuffix;
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(temporary.c_str());
    }
}

namespace {

// Writes all of content to a new regular file; false with errno set on failure, and then
// the partial file is removed (whatever else lay at the path is left alone).
bool WriteNewFile(const std::string& temporary, const std::string_view content) {
    // O_NONBLOCK: a pipe left at the temporary path must fail, not wait for a reader.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            const int reason = wrote < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = reason;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // The data must be on disk before the rename makes it the file.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const int reason = synced ? errno : syncError;
        ::unlink(temporary.c_str());
        errno = reason;
        return false;
    }
    return true;
}

// Makes a completed rename durable: without it a power loss can bring the old file back.
void SyncFolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string_view content) {
    const std::string target = WriteTargetOf(path);
    const std::string temporary = target + kTemporarySuffix;
    // A file left by an interrupted save is replaced; anything else there is an error.
    RemoveStaleTemporary(target);
    if (!WriteNewFile(temporary, content)) {
        ThrowIoError("Could not write", temporary, std::strerror(errno));
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        ::unlink(temporary.c_str());
        ThrowIoError("Could not replace", target, error.message());
    }
    SyncFolderOf(target);
}

std::string MoveFileAside(const std::string& path) {
    const std::string stamp = UtcStamp();
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 1; fs::exists(aside); ++n) {
        aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        ThrowIoError("Could not move aside", path, error.message());
    }
    return aside;
}

}  // namespace Runtime
