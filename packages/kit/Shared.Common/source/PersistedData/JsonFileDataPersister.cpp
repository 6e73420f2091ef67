/*
 * Keeps one value per type as JSON in the file that the path resolver names for that type. Reading
 * goes from file text through the JSON serializer to the type's fromJson; writing goes the
 * opposite way through toJson and ends in an atomic file write. A missing file reads as an empty
 * value, and content that cannot be understood is moved aside and reads as empty too. The
 * type_info forms of Get and Update look up the type's description and hand over to GetOf and
 * UpdateOf.
 */
#include "Vesk/Shared/Common/PersistedData/JsonFileDataPersister.hpp"

#include <FileIo/FileIo.hpp>
#include <Runtime/Log.hpp>
#include <Runtime/SaveFile.hpp>

#include <cstdint>
#include <filesystem>

namespace fs = std::filesystem;

namespace Vesk::Shared::Common::PersistedData {

JsonFileDataPersister::JsonFileDataPersister(std::shared_ptr<const Json::IJsonSerializer> jsonSerializer,
                                             FilePathResolver filePathResolver)
    : jsonSerializer_(std::move(jsonSerializer)),
      filePathResolver_(std::move(filePathResolver)),
      directoryPathCache_([](const std::string& filePath) { return fs::path(filePath).parent_path().string(); }) {
    if (!jsonSerializer_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "jsonSerializer");
    }
    if (!filePathResolver_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "filePathResolver");
    }
}

const PersistedType& JsonFileDataPersister::Described(const std::type_info& type) const {
    const PersistedType* const described = PersistedType::Find(type);
    // Both conversions are required even when only one is about to be used, so a type that could
    // be written but not read back is refused before its first write.
    if (described == nullptr || !described->toJson || !described->fromJson) {
        throw Runtime::NotSupportedException("The type " + std::string(described ? described->name : type.name()) +
                                             " has no JSON conversion and cannot be kept in a file.");
    }
    return *described;
}

std::any JsonFileDataPersister::Get(const std::type_info& type) { return GetOf(Described(type)); }
void JsonFileDataPersister::Update(const std::type_info& type, const std::any& newValue) {
    UpdateOf(Described(type), newValue);
}

std::any JsonFileDataPersister::GetOf(const PersistedType& type) {
    // The registered description is used, not the one passed in, so its two conversions are known
    // to be set.
    const PersistedType& described = Described(*type.type);
    const std::string path = filePathResolver_(*type.type);
    // What a write killed before its rename left behind; the file itself is whole.
    Runtime::RemoveStaleTemporary(path);
    const FileIo::ReadResult read = FileIo::ReadBounded(path, MaxFileBytes);
    // An empty any means that nothing is stored, which a layer such as
    // DataPersisterWithDefaultValues can replace with a default.
    if (read.status == FileIo::ReadStatus::Missing) {
        return {};
    }
    // Something there that cannot be opened may still be readable later: never taken for none.
    if (read.status == FileIo::ReadStatus::Unreadable) {
        throw Runtime::Exception(read.error);
    }
    try {
        // Thrown inside the try on purpose: an oversized file then takes the same way as malformed
        // JSON, is moved aside and logged. The unreadable case above stays outside, so that file
        // is left where it is.
        if (read.status == FileIo::ReadStatus::TooLarge) {
            throw Runtime::FormatException(read.error);
        }
        return described.fromJson(jsonSerializer_->Deserialize(read.content));
    } catch (const std::exception& error) {
        // Kept for whoever wants to look at it; the value reads as none from now on.
        const std::string keptAs = Runtime::MoveFileAside(path);
        Runtime::Log(Runtime::LogLevel::Warning, "Data file '" + path + "' could not be read as " + described.name +
                                                     " (" + error.what() + "); kept as '" + keptAs + "'.");
        return {};
    }
}

void JsonFileDataPersister::UpdateOf(const PersistedType& type, const std::any& newValue) {
    const PersistedType& described = Described(*type.type);
    const std::string path = filePathResolver_(*type.type);
    // The whole text is made before the disk is touched, so a failing conversion leaves the
    // previous file as it was.
    const std::string text = jsonSerializer_->Serialize(described.toJson(newValue));
    // The reader would move a larger file aside: refused, and the previous value stays.
    if (text.size() > MaxFileBytes) {
        throw Runtime::ArgumentException("The " + described.name + " value is " + std::to_string(text.size()) +
                                             " bytes as JSON, more than the " + std::to_string(MaxFileBytes) +
                                             " a data file may hold; '" + path + "' is not written.",
                                         "newValue");
    }
    // For "data/a.json" this is "data"; for a bare "a.json" it is empty and there is no folder to
    // create.
    const std::string directory = directoryPathCache_.Get(path);
    if (!directory.empty()) {
        std::error_code error;
        // A folder that already exists is not an error, so this can run before each write.
        fs::create_directories(directory, error);
        if (error) {
            throw Runtime::Exception("Could not create the folder '" + directory + "': " + error.message());
        }
    }
    Runtime::WriteFileAtomically(path, text);
}

void JsonFileDataPersister::Delete(const std::type_info& type) {
    const std::string path = filePathResolver_(type);
    std::error_code error;
    // Removing a file that does not exist sets no error, so deleting a value that was never stored
    // succeeds quietly. No JSON conversion is needed here, hence no call to Described.
    fs::remove(path, error);
    if (error) {
        throw Runtime::Exception("Could not delete data file '" + path + "': " + error.message());
    }
}

}  // namespace Vesk::Shared::Common::PersistedData
