#pragma once
// Small-store helpers the stand-ins share: JSON string literals, bounded reads of regular
// files, atomic writes (temporary file, fsync, rename, fsync of the folder) and flushed line
// appends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace StandinCore {

namespace Detail {

// The length of the well-formed UTF-8 sequence at the start of `text` (RFC 3629: no overlong
// forms, no surrogates, nothing past U+10FFFF), or 0 when it is ill-formed.
inline std::size_t Utf8Length(const std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace Detail

// `text` as a JSON string literal, quotes included. Well-formed UTF-8 passes as it is; each
// byte of an ill-formed sequence becomes U+FFFD, so every text written reads back.
inline std::string JsonString(const std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = Detail::Utf8Length(text.substr(at));
            if (length == 0) {
                out += "\xEF\xBF\xBD";
            } else {
                out.append(text.substr(at, length));
                at += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += Hex[byte >> 4];
                    out += Hex[byte & 0xfu];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// What a bounded read found. `Unreadable` is a fault of the path, not of its content (no
// permission, an I/O error, a FIFO, a folder, a device): the file may well be fine later.
enum class ReadStatus { Read, Missing, Unreadable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string reason;  // why it was not read, for a log line
};

// The whole file when it is a regular file of at most `maxBytes`. Opened without blocking
// (a FIFO never stalls), checked with fstat on the open descriptor (a link to a device is
// refused), sized before anything is read, and read once into the final buffer.
inline ReadResult ReadBounded(const std::filesystem::path& path, const std::size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.reason = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::Unreadable;
        result.reason = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        result.reason = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return result;
    }
    result.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < result.text.size()) {
        const ssize_t got = ::read(fd, result.text.data() + done, result.text.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = ReadStatus::Unreadable;
            result.reason = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (got == 0) {
            break;  // shorter than fstat said: it shrank while being read
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    result.text.resize(done);
    result.status = ReadStatus::Read;
    return result;
}

namespace Detail {

inline bool WriteAll(const int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

inline void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Temporary files of `path` a killed writer left behind ("<name>.tmp", "<name>.tmp<pid>").
inline void RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::error_code error;
    const std::string prefix = path.filename().string() + ".tmp";
    for (std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace Detail

// Temporary file, fsync, rename, fsync of the folder; answers false (temporary removed) when
// any step fails. A temporary left by an earlier writer that was killed goes first.
inline bool WriteAtomically(const std::filesystem::path& path, const std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    Detail::RemoveStaleTemporaries(path);
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = Detail::WriteAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    Detail::SyncFolder(path.parent_path());
    return true;
}

// Appends one line and flushes it; answers false when the file could not be written.
inline bool AppendLine(const std::filesystem::path& path, const std::string_view line) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace StandinCore
