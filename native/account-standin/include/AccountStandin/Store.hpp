#pragma once
// A stand-in's state file: one JSON object under one of the SDK's folders, read once and
// written atomically after every change. Without a folder (a module made without the
// root-directory module) the state lives in memory only. What a file that cannot be read or
// is damaged leads to is StandinCore::StoreFile's: left untouched and never overwritten, or
// kept aside under a stamped name; either way the stand-in starts from an empty state and
// a warning names the file. A stand-in that finds a member it cannot take (a wrong-typed
// account id) keeps the file aside the same way with KeepAside before it replaces anything.
// A save is refused when its text would pass the reader's cap (Json::MaxBytes), so no store
// writes what its next start would keep aside; a refused or failed save is logged with the
// file's name, leaves the old file, and answers false, which every caller acts on.
//
// Ids that must never repeat (transaction and delivery numbers) are reserved in blocks in a
// small file beside the store, "<name>.ids": a store that was lost to damage continues its
// counters after every id that was ever handed out.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "AccountStandin/Json.hpp"
#include "StandinCore/Folders.hpp"
#include "StandinCore/StoreFile.hpp"

namespace AccountStandin {

using StandinCore::Folder;
using StandinCore::FolderOf;

class Store {
public:
    Store() = default;
    Store(const std::string& folder, const std::string& name) {
        if (!folder.empty()) {
            file_ = StandinCore::StoreFile(std::filesystem::path(folder) / name, Json::MaxBytes);
            ids_ = StandinCore::StoreFile(std::filesystem::path(folder) / (name + ".ids"), Json::MaxBytes);
        }
        Load();
    }

    Json& Data() { return data_; }
    const std::filesystem::path& Path() const { return file_.Path(); }
    // The file was damaged and kept aside at start, or by KeepAside.
    bool Damaged() const { return file_.Damaged(); }
    // The file could not be read: nothing is written to it.
    bool Unreadable() const { return file_.Unreadable(); }

    // The stored file holds data its stand-in cannot take: kept aside before it is replaced.
    void KeepAside(const std::string& reason) {
        if (!file_.Path().empty() && !file_.Unreadable()) {
            file_.KeepAside(reason);
        }
    }

    // Members that must be texts: one of another kind is damage, kept aside as above.
    void ExpectTexts(const std::initializer_list<const char*> keys) {
        for (const char* const key : keys) {
            if (const Json* const member = data_.Find(key); member != nullptr && !member->IsString()) {
                KeepAside(std::string(key) + " is not a text");
                return;
            }
        }
    }

    // Writes the state; answers false when the file could not be written (the state stays).
    bool Save() { return file_.Path().empty() || file_.Write(data_.Dump()); }

    // Replaces the state and saves it. A failed save (logged by the store file) puts the
    // previous state back and answers false, so memory never runs ahead of the file; a
    // store unreadable at start runs in memory and answers true.
    bool Replace(Json data) {
        Json before = std::exchange(data_, std::move(data));
        if (Save() || Unreadable()) {
            return true;
        }
        data_ = std::move(before);
        return false;
    }

    // The next value of the counter `key`: the stored one, or, when the store was not read
    // whole (damaged, unreadable, gone), the first id after every reserved block.
    std::int64_t NextId(const std::string& key) const {
        const std::int64_t stored = std::max<std::int64_t>(1, data_.Int(key, 1));
        return intact_ ? stored : std::max(stored, reserved_.Int(key, 1));
    }
    // Called before id `id` of the counter is handed out: extends the reservation when it
    // reaches its end. Answers false when the reservation could not be written.
    bool Reserve(const std::string& key, const std::int64_t id) {
        if (ids_.Path().empty() || id < reserved_.Int(key, 1)) {
            return true;
        }
        Json::Object members = reserved_.Members();
        members[key] = Json(id + ReservedBlock);
        reserved_ = Json(std::move(members));
        return ids_.Write(reserved_.Dump());
    }

private:
    static constexpr std::int64_t ReservedBlock = 64;

    static Json ReadObject(StandinCore::StoreFile& file) {
        const auto text = file.Read();
        if (!text) {
            return Json(Json::Object{});
        }
        try {
            Json parsed = Json::Parse(*text);
            if (!parsed.IsObject()) {
                throw std::runtime_error("not a JSON object");
            }
            return parsed;
        } catch (const std::exception& fault) {
            file.KeepAside(fault.what());
            return Json(Json::Object{});
        }
    }

    void Load() {
        if (file_.Path().empty()) {
            data_ = Json(Json::Object{});
            return;
        }
        std::error_code error;
        const bool existed = std::filesystem::symlink_status(file_.Path(), error).type() !=
                             std::filesystem::file_type::not_found;
        data_ = ReadObject(file_);
        reserved_ = ReadObject(ids_);
        intact_ = !file_.Damaged() && !file_.Unreadable() && existed;
    }

    StandinCore::StoreFile file_;
    StandinCore::StoreFile ids_;
    Json data_ = Json(Json::Object{});
    Json reserved_ = Json(Json::Object{});
    bool intact_ = false;
};

// Random draws for ids (never logged). One generator behind a lock rather than one per
// thread: the stand-in libraries keep no thread-local storage, whose blocks the leak
// checker walks at exit.
inline std::uint64_t RandomBits() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    const std::lock_guard lock(mutex);
    return engine();
}

// A fresh positive id below 2^53, so it survives any JSON reader.
inline std::int64_t NewUserId() {
    return static_cast<std::int64_t>(RandomBits() & ((std::uint64_t{1} << 53) - 1)) + 1;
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
