#pragma once
// Small-store helpers the stand-ins share: JSON string literals, whole-file reads, atomic
// writes (temporary file, flush, rename) and flushed line appends.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace StandinCore {

// `text` as a JSON string literal, quotes included; bytes of 0x80 and above pass as they are.
inline std::string JsonString(const std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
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

// The whole file, or "" when it is missing or no regular file.
inline std::string ReadWhole(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Temporary file, flush, rename; answers false (temporary removed) when any step fails.
inline bool WriteAtomically(const std::filesystem::path& path, const std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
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
