#pragma once
// Saves and loads the game's data, one JSON file per kind of data.
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/ReaderLimits.hpp"

namespace Pemble::Shared {

// A save file that could not be read. The file has been moved aside (never deleted);
// the caller answers with defaults.
class CorruptSaveDataException : public Runtime::Exception {
public:
    CorruptSaveDataException(const std::string& message, std::string keptAs)
        : Runtime::Exception(message), keptAs_(std::move(keptAs)) {}
    // Where the unreadable file now lies.
    const std::string& KeptAs() const noexcept { return keptAs_; }

private:
    std::string keptAs_;
};

class ILocalPersister {
public:
    virtual ~ILocalPersister() = default;

    // Replaces the file atomically: an interrupted save leaves the previous data readable.
    // A record that converts to ordered_json keeps its members in the order it writes them.
    // A write that fails (a full or read-only disk, no permission, a file that could not be
    // opened when it was loaded) throws nothing: the previous file stays, the persister
    // logs it once with the file's name, and the answer is false. The caller keeps its data
    // in memory and the next save of the same file is the retry.
    template <typename T>
    bool Save(const ISaveAble<T>& saveable, bool flush = false) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            const nlohmann::ordered_json json = saveable.GetSaveData();
            return WriteText(saveable.GetSaveDataFilename(), json.dump(), flush);
        } else {
            const nlohmann::json json = saveable.GetSaveData();
            return WriteText(saveable.GetSaveDataFilename(), json.dump(), flush);
        }
    }

    // None when no file exists, or when one exists that cannot be opened (the persister
    // then keeps that data in memory). Throws CorruptSaveDataException when the file is
    // empty (a save was written there), cannot be parsed into T, holds a NUL byte or
    // nests deeper than Runtime::kMaxJsonDepth.
    template <typename T>
    std::optional<T> Load(const ISaveAble<T>& saveable) {
        const std::string fileName = saveable.GetSaveDataFilename();
        const std::optional<std::string> text = ReadText(fileName);
        if (!text) {
            return std::nullopt;
        }
        if (text->empty()) {
            MoveAsideUnreadable(fileName, "the file is empty");
        }
        try {
            // Refused before parsing: converting a deep document would recurse as deep.
            Runtime::CheckJsonText(*text, Runtime::kMaxJsonDepth, "the save");
            const nlohmann::json read = nlohmann::json::parse(*text);
            T value = read.get<T>();
            // A number its member cannot hold (1e300 for an integer) must not load as
            // another value: the record written back must hold the numbers that were read.
            if constexpr (std::is_constructible_v<nlohmann::json, const T&>) {
                const std::string altered = Runtime::FirstAlteredNumber(read, nlohmann::json(value));
                if (!altered.empty()) {
                    throw Runtime::FormatException("\"" + altered + "\" holds a number its member cannot hold");
                }
            }
            return value;
        } catch (const nlohmann::json::exception& e) {
            MoveAsideUnreadable(fileName, e.what());
        } catch (const Runtime::FormatException& e) {
            MoveAsideUnreadable(fileName, e.what());
        }
        return std::nullopt;  // not reached: MoveAsideUnreadable throws
    }

    template <typename T>
    void Delete(const ISaveAble<T>& saveable) {
        DeleteFile(saveable.GetSaveDataFilename());
    }

    // Deletes every ".json" file of the game folder (not of its subfolders).
    virtual void DeleteAllData() = 0;

protected:
    // True when the file now holds text; false when the write failed (logged, nothing thrown).
    virtual bool WriteText(const std::string& fileName, const std::string& text, bool flush) = 0;
    virtual std::optional<std::string> ReadText(const std::string& fileName) = 0;
    virtual void DeleteFile(const std::string& fileName) = 0;
    // Moves the file aside, logs it and throws CorruptSaveDataException.
    [[noreturn]] virtual void MoveAsideUnreadable(const std::string& fileName, const std::string& reason) = 0;
};

}  // namespace Pemble::Shared
