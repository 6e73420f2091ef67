#include "FileIo/FileIo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace FileIo {

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

const char* KindOf(const mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

ReadResult Failure(const ReadStatus status, const std::string& path, const std::string& reason, const int errorNumber) {
    ReadResult result;
    result.status = status;
    result.error = "Could not read '" + path + "': " + reason;
    result.errorNumber = errorNumber;
    return result;
}

ReadResult SystemFailure(const std::string& path, const int errorNumber) {
    const ReadStatus status = errorNumber == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    return Failure(status, path, std::strerror(errorNumber), errorNumber);
}

ReadResult CheckKindAndSize(const std::string& path, const struct stat& info, const std::uint64_t cap) {
    if (!S_ISREG(info.st_mode)) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return Failure(ReadStatus::Unreadable, path, std::string("not a regular file (") + KindOf(info.st_mode) + ")", reason);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > cap) {
        return Failure(ReadStatus::TooLarge, path,
                       std::to_string(size) + " bytes, more than the " + std::to_string(cap) + " allowed for this file", EFBIG);
    }
    return {ReadStatus::Read, {}, {}, 0};
}

// Reads exactly buffer.size() bytes, or fewer when the file ends sooner (buffer shrinks);
// then checks that nothing follows. Answers errno, or 0.
int ReadInto(const int fd, std::string& buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            buffer.resize(done);
            return 0;
        }
        done += static_cast<std::size_t>(got);
    }
    char probe = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &probe, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        return got == 0 ? 0 : EAGAIN;  // the file grew while it was being read
    }
}

}  // namespace

ReadResult ReadBounded(const std::string& path, const std::uint64_t cap) {
    // Look before opening: a pipe must not block the open, and a device is never opened.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        return SystemFailure(path, errno);
    }
    if (ReadResult refused = CheckKindAndSize(path, before, cap); !refused.Ok()) {
        return refused;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return SystemFailure(path, errno);
    }
    // What was opened is judged by itself, in case the path changed since the look.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int reason = errno;
        ::close(fd);
        return SystemFailure(path, reason);
    }
    ReadResult result = CheckKindAndSize(path, info, cap);
    if (!result.Ok()) {
        ::close(fd);
        return result;
    }
    result.content.resize(static_cast<std::size_t>(info.st_size));
    const int reason = ReadInto(fd, result.content);
    ::close(fd);
    if (reason == EAGAIN) {
        return Failure(ReadStatus::Unreadable, path, "the file changed while it was being read", EAGAIN);
    }
    if (reason != 0) {
        return SystemFailure(path, reason);
    }
    return result;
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

std::string TemporaryOf(const std::string& path) {
    return WriteTargetOf(path) + kTemporarySuffix;
}

void RemoveStaleTemporary(const std::string& path) {
    const std::string temporary = TemporaryOf(path);
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(temporary.c_str());
    }
}

namespace {

// Writes all of content to a new regular file and fsyncs it; errno on failure (0 on
// success), and then the partial file is removed. Whatever else lay at the path (a folder,
// a pipe) is left alone.
int WriteNewFile(const std::string& temporary, const std::string_view content) {
    // O_NONBLOCK: a pipe left at the temporary path must fail, not wait for a reader.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    int reason = 0;
    std::size_t done = 0;
    while (done < content.size() && reason == 0) {
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            reason = wrote < 0 ? errno : EIO;
        } else {
            done += static_cast<std::size_t>(wrote);
        }
    }
    // The data must be on disk before the rename makes it the file.
    if (reason == 0 && ::fsync(fd) != 0) {
        reason = errno;
    }
    if (::close(fd) != 0 && reason == 0) {
        reason = errno;
    }
    if (reason != 0) {
        ::unlink(temporary.c_str());
    }
    return reason;
}

// Makes a completed rename durable: without it a power loss can bring the old file back.
void SyncFolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

WriteResult WriteAtomically(const std::string& path, const std::string_view content) {
    const std::string target = WriteTargetOf(path);
    const std::string temporary = target + kTemporarySuffix;
    // Only a regular file is ever replaced: a rename over a device, a pipe or a folder that
    // a link led to would destroy it.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        return {false, "Could not replace '" + target + "': " + std::strerror(EINVAL) + " (not a regular file)", EINVAL};
    }
    // A file left by an interrupted write is replaced; anything else there is an error.
    RemoveStaleTemporary(target);
    if (const int reason = WriteNewFile(temporary, content); reason != 0) {
        return {false, "Could not write '" + temporary + "': " + std::strerror(reason), reason};
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        return {false, "Could not replace '" + target + "': " + std::strerror(reason), reason};
    }
    SyncFolderOf(target);
    return {};
}

}  // namespace FileIo
