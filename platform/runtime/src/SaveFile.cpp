/*
 * Reads and writes whole files, turning failures reported by the file layer into exceptions, and
 * renames files out of the way under a UTC-stamped name. A process-wide hook can make a write fail
 * before the disk is touched. The hook has no lock, so it must be set while no write is running.
 */
#include "Runtime/SaveFile.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "FileIo/FileIo.hpp"
#include "Runtime/Exceptions.hpp"

namespace fs = std::filesystem;

namespace Runtime {

namespace {

WriteFault& CurrentWriteFault() {
    static WriteFault fault;
    return fault;
}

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

std::string ReadFileWithin(const std::string& path, const std::uint64_t cap) {
    FileIo::ReadResult read = FileIo::ReadBounded(path, cap);
    if (!read.Ok()) {
        // Read failures surface as FormatException, whereas write and rename failures surface as
        // Exception.
        throw FormatException(read.error);
    }
    // A member of a local is not moved implicitly on return, so without the move the whole content
    // would be copied.
    return std::move(read.content);
}

std::string WriteTargetOf(const std::string& path) {
    return FileIo::WriteTargetOf(path);
}

void RemoveStaleTemporary(const std::string& path) {
    FileIo::RemoveStaleTemporary(path);
}

void SetWriteFault(WriteFault fault) { CurrentWriteFault() = std::move(fault); }

void WriteFileAtomically(const std::string& path, const std::string_view content) {
    if (const WriteFault& fault = CurrentWriteFault()) {
        // The hook sees the caller's path, and a nonzero result is read as an errno value for the
        // message; zero lets the write go ahead.
        if (const int reason = fault(path); reason != 0) {
            throw Exception("Could not write '" + FileIo::TemporaryOf(FileIo::WriteTargetOf(path)) +
                            "': " + std::strerror(reason));
        }
    }
    if (const FileIo::WriteResult written = FileIo::WriteAtomically(path, content); !written.ok) {
        throw Exception(written.error);
    }
}

std::string MoveFileAside(const std::string& path) {
    const std::string stamp = UtcStamp();
    std::string aside = path + ".corrupt-" + stamp;
    // The stamp has one-second resolution, so a second move within the same second gets -1, the
    // next -2.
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
