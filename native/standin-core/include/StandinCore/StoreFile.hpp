#pragma once
// One stand-in state file as its store sees it. Reading tells three cases apart:
//   - missing: a first start;
//   - unreadable (no permission, an I/O error, a FIFO, a folder, a link to a device): the
//     file is left where it is, the store runs in memory and every write is refused, so a
//     file that may read fine later is never replaced;
//   - damaged (empty, too large, or content its store cannot take): the file is moved to
//     "<name>.damaged-<UTC stamp>[-n]", a name that never replaces an earlier copy, and the
//     store starts afresh.
// Each case but the first logs one warning line naming the file and the reason.
//
// Writing shares the reader's cap: a text larger than the cap is refused, so no write
// leaves a file its own reader would keep aside. A refused or failed write leaves the old
// file as it was and answers false; the first failure after a success logs one warning
// naming the file and the reason, so a store that keeps failing does not flood the log.
// Not thread-safe: the owning store serialises its calls.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "StandinCore/Files.hpp"

namespace StandinCore {

// A stand-in's warning line, on the process's error stream (the game's log).
inline void Warn(const std::string_view line) {
    std::fprintf(stderr, "[stand-in] warning: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

class StoreFile {
public:
    StoreFile() = default;
    StoreFile(std::filesystem::path path, const std::size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

    const std::filesystem::path& Path() const { return path_; }
    bool Unreadable() const { return unreadable_; }
    bool Damaged() const { return damaged_; }

    // The file's text; nothing when it is missing, unreadable or damaged (see above).
    std::optional<std::string> Read() {
        ReadResult read = ReadBounded(path_, maxBytes_);
        switch (read.status) {
            case ReadStatus::Missing:
                return std::nullopt;
            case ReadStatus::Unreadable:
                unreadable_ = true;
                Warn(path_.string() + ": cannot be read (" + read.reason +
                     "); left as it is, the state is kept in memory and not written");
                return std::nullopt;
            case ReadStatus::TooLarge:
                KeepAside(read.reason);
                return std::nullopt;
            case ReadStatus::Read:
                break;
        }
        if (read.text.empty()) {
            KeepAside("empty file");
            return std::nullopt;
        }
        return std::move(read.text);
    }

    // The file holds what its store cannot take: it goes to a copy of its own, and the store
    // starts afresh. When it cannot be moved it is treated as unreadable.
    void KeepAside(const std::string_view reason) {
        damaged_ = true;
        const std::filesystem::path copy = FreeCopyName();
        std::error_code error;
        std::filesystem::rename(path_, copy, error);
        if (error) {
            unreadable_ = true;
            Warn(path_.string() + ": damaged (" + std::string(reason) + ") and could not be moved aside (" +
                 error.message() + "); left as it is and not written");
            return;
        }
        Warn(path_.string() + ": damaged (" + std::string(reason) + "); kept as " + copy.filename().string());
    }

    // Writes the text atomically; false when it was not written (see above): while the file
    // could not be read, when the text passes the cap, or when the write itself fails.
    bool Write(const std::string_view text) {
        if (unreadable_) {
            if (!refusalLogged_) {
                refusalLogged_ = true;
                Warn(path_.string() + ": not written, it could not be read at start");
            }
            return false;
        }
        if (text.size() > maxBytes_) {
            return Failed(std::to_string(text.size()) + " bytes, more than the " + std::to_string(maxBytes_) +
                          " its reader takes");
        }
        if (const FileIo::WriteResult written = WriteFile(path_, text); !written.ok) {
            return Failed(written.error);
        }
        failureLogged_ = false;
        return true;
    }
    std::size_t MaxBytes() const { return maxBytes_; }

private:
    bool Failed(const std::string& reason) {
        if (!failureLogged_) {
            failureLogged_ = true;
            Warn(path_.string() + ": not saved (" + reason + "); the previous file is kept");
        }
        return false;
    }

    std::filesystem::path FreeCopyName() const {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        const std::string base = path_.string() + ".damaged-" + stamp;
        std::filesystem::path candidate = base;
        std::error_code error;
        for (int n = 2; n < 10000 && std::filesystem::symlink_status(candidate, error).type() !=
                                         std::filesystem::file_type::not_found;
             ++n) {
            candidate = base + "-" + std::to_string(n);
        }
        return candidate;
    }

    std::filesystem::path path_;
    std::size_t maxBytes_ = 0;
    bool unreadable_ = false;
    bool damaged_ = false;
    bool refusalLogged_ = false;
    bool failureLogged_ = false;
};

}  // namespace StandinCore
