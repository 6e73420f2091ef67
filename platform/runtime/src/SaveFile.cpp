#include "Runtime/SaveFile.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
