#pragma once
// Small-store helpers the stand-ins share: JSON string literals, bounded reads of regular
// files and atomic writes (both the shared FileIo library's) and flushed line appends.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "FileIo/FileIo.hpp"
#include "FileIo/Utf8.hpp"

namespace StandinCore {

// `text` as a JSON string literal, quotes included. Well-formed UTF-8 passes as it is; each
// byte of an ill-formed sequence becomes U+FFFD, so every text written reads back.
inline std::string JsonString(const std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            std::size_t bad = 0;
            const std::size_t length = FileIo::Utf8SequenceLength(text, at, bad);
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

// What a bounded read found (the shared reader's outcomes): `Unreadable` is a fault of the
// path, not of its content (no permission, an I/O error, a FIFO, a folder, a device), so
// the file may well be fine later.
using FileIo::ReadStatus;

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string reason;   // why it was not read, for a log line naming the file
    int errorNumber = 0;  // errno of the failure, when the system gave one
};

// The whole file when it is a regular file of at most `maxBytes`, through the shared
// bounded reader: a FIFO never stalls, a device is never read, the size is checked first.
inline ReadResult ReadBounded(const std::filesystem::path& path, const std::size_t maxBytes) {
    FileIo::ReadResult read = FileIo::ReadBounded(path.string(), maxBytes);
    ReadResult result{read.status, std::move(read.content), std::move(read.error), read.errorNumber};
    // The reader's text is "Could not read '<path>': <reason>"; the callers name the file.
    if (const auto colon = result.reason.find("': "); colon != std::string::npos) {
        result.reason.erase(0, colon + 3);
    }
    return result;
}

namespace Detail {

// Temporaries the earlier writer named "<name>.tmp<pid>", left by a kill.
inline void RemoveLegacyTemporaries(const std::filesystem::path& path) {
    std::error_code error;
    const std::string prefix = path.filename().string() + ".tmp";
    for (std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.rfind(prefix, 0) == 0 &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string::npos && it->is_regular_file(error)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace Detail

// The shared atomic write (temporary file, fsync, rename, fsync of the folder), into a
// folder made first; answers false when any step fails, the previous file left as it was.
// What the path names, a link followed, must be a regular file or nothing: a device, a
// FIFO or a folder is never replaced. A temporary left by a killed writer goes first.
// WriteFile answers why a write failed, naming the file; WriteAtomically only whether.
inline FileIo::WriteResult WriteFile(const std::filesystem::path& path, const std::string_view text) {
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        return {false, "Could not replace '" + path.string() + "': not a regular file", EINVAL};
    }
    std::filesystem::create_directories(path.parent_path(), error);
    Detail::RemoveLegacyTemporaries(path);
    return FileIo::WriteAtomically(path.string(), text);
}
inline bool WriteAtomically(const std::filesystem::path& path, const std::string_view text) {
    return WriteFile(path, text).ok;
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
