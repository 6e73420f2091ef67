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

void WriteFileAtomically(const std::string& path, const std::string_view content) {
    const std::string temporary = path + ".tmp";
    std::FILE* const file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        ThrowIoError("Could not create", temporary, std::strerror(errno));
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // The data must be on disk before the rename makes it the file.
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !synced || !closed) {
        std::remove(temporary.c_str());
        ThrowIoError("Could not write", temporary, std::strerror(writeError));
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        ThrowIoError("Could not replace", path, error.message());
    }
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
