#pragma once
// A stand-in's state file: one JSON object under one of the SDK's folders, read once and
// written atomically (temporary file, flush, rename) after every change. Without a folder
// (a module made without the root-directory module) the state lives in memory only. A
// file that cannot be read is kept aside as "<name>.unreadable" and the stand-in starts
// from an empty state.
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "AccountStandin/Json.hpp"
#include "StandinCore/Files.hpp"
#include "StandinCore/Folders.hpp"

namespace AccountStandin {

using StandinCore::Folder;
using StandinCore::FolderOf;

class Store {
public:
    Store() = default;
    Store(const std::string& folder, const std::string& name) {
        if (!folder.empty()) {
            path_ = std::filesystem::path(folder) / name;
        }
        Load();
    }

    Json& Data() { return data_; }
    const std::filesystem::path& Path() const { return path_; }

    // Writes the state; answers false when the file could not be written (the state stays).
    bool Save() const {
        return path_.empty() || StandinCore::WriteAtomically(path_, data_.Dump());
    }

private:
    void Load() {
        data_ = Json(Json::Object{});
        std::error_code error;
        if (path_.empty() || !std::filesystem::exists(path_, error)) {
            return;
        }
        try {
            if (!std::filesystem::is_regular_file(path_)) {
                throw std::runtime_error("not a regular file");
            }
            Json parsed = Json::Parse(StandinCore::ReadWhole(path_));
            if (!parsed.IsObject()) {
                throw std::runtime_error("not an object");
            }
            data_ = std::move(parsed);
        } catch (const std::exception&) {
            std::filesystem::rename(path_, path_.string() + ".unreadable", error);
            data_ = Json(Json::Object{});
        }
    }

    std::filesystem::path path_;
    Json data_;
};

// Random draws for ids and keys (never logged).
inline std::mt19937_64& Random() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

// A fresh positive id below 2^53, so it survives any JSON reader.
inline std::int64_t NewUserId() {
    return static_cast<std::int64_t>(Random()() & ((std::uint64_t{1} << 53) - 1)) + 1;
}

// A fresh session key: 32 random bytes as hex.
inline std::string NewSessionKey() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device device;
    std::string key;
    for (int i = 0; i < 32; ++i) {
        const unsigned byte = device() & 0xffu;
        key += Hex[byte >> 4];
        key += Hex[byte & 0xfu];
    }
    return key;
}

}  // namespace AccountStandin
