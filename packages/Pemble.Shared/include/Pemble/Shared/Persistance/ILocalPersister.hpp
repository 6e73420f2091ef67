#pragma once
// Saves and loads the game's data, one JSON file per kind of data.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"
#include "Runtime/Exceptions.hpp"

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
    template <typename T>
    void Save(const ISaveAble<T>& saveable, bool flush = false) {
        const nlohmann::json json = saveable.GetSaveData();
        WriteText(saveable.GetSaveDataFilename(), json.dump(), flush);
    }

    // None when no file exists or it is empty. Throws CorruptSaveDataException when the
    // file cannot be parsed into T.
    template <typename T>
    std::optional<T> Load(const ISaveAble<T>& saveable) {
        const std::string fileName = saveable.GetSaveDataFilename();
        const std::optional<std::string> text = ReadText(fileName);
        if (!text || text->empty()) {
            return std::nullopt;
        }
        try {
            return nlohmann::json::parse(*text).get<T>();
        } catch (const nlohmann::json::exception& e) {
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
    virtual void WriteText(const std::string& fileName, const std::string& text, bool flush) = 0;
    virtual std::optional<std::string> ReadText(const std::string& fileName) = 0;
    virtual void DeleteFile(const std::string& fileName) = 0;
    // Moves the file aside, logs it and throws CorruptSaveDataException.
    [[noreturn]] virtual void MoveAsideUnreadable(const std::string& fileName, const std::string& reason) = 0;
};

}  // namespace Pemble::Shared
