#include "Engine/PlayerPrefs.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include <FileIo/FileIo.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Runtime/SaveFile.hpp>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"

namespace Engine {

namespace {

namespace fs = std::filesystem;
constexpr const char* kFileName = "prefs.json";

struct PrefsState {
    std::optional<nlohmann::ordered_json> values;  // loaded on first use
    std::string loadedFrom;
    std::string loadedFolder;  // the data folder loadedFrom lies in
    bool dirty = false;
    // The file exists but could not be read (no permission, not a regular file): it is
    // left as it is and never written over; the settings live in memory only.
    bool unreadable = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Keeps an unreadable file for inspection under a name that does not collide.
void MoveAside(const fs::path& path, const std::string& reason) {
    try {
        const std::string aside = Runtime::MoveFileAside(path.string());
        Debug::LogError(fmt::format("Stored settings at {} could not be read ({}); kept as {} and starting with defaults.",
                                    path.string(), reason, aside));
    } catch (const Runtime::Exception& e) {
        Debug::LogError(fmt::format("Stored settings at {} could not be read ({}) and could not be moved aside: {}",
                                    path.string(), reason, e.what()));
    }
}

const char* KindOf(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::object: return "an object";
        case nlohmann::ordered_json::value_t::array: return "a list";
        case nlohmann::ordered_json::value_t::boolean: return "true or false";
        case nlohmann::ordered_json::value_t::null: return "null";
        default: return "a value";
    }
}

// Why the parsed settings are not settings, or empty when they are: a flat object of
// whole numbers, decimals and text.
std::string ContentProblem(const nlohmann::ordered_json& parsed) {
    if (!parsed.is_object()) {
        return "not a JSON object";
    }
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_number() && !value.is_string()) {
            return fmt::format("\"{}\" holds {}; only numbers and text are stored", Runtime::ToValidUtf8(key),
                               KindOf(value));
        }
    }
    return {};
}

// Far above any settings file; a larger one is corrupt and is moved aside unread, so Save
// never writes one.
constexpr std::uint64_t kMaxFileBytes = 1u << 20;

nlohmann::ordered_json ReadFile(const fs::path& path, bool& unreadable) {
    unreadable = false;
    Runtime::RemoveStaleTemporary(path.string());
    const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kMaxFileBytes);
    if (read.status == FileIo::ReadStatus::Missing) {
        return nlohmann::ordered_json::object();
    }
    if (read.status == FileIo::ReadStatus::Unreadable) {
        unreadable = true;
        Debug::LogError(fmt::format("Stored settings cannot be opened ({}); the file is left as it is and "
                                    "the settings are kept in memory only.",
                                    read.error));
        return nlohmann::ordered_json::object();
    }
    if (read.status == FileIo::ReadStatus::TooLarge) {
        MoveAside(path, read.error);
        return nlohmann::ordered_json::object();
    }
    const std::string& text = read.content;
    // Stored settings are flat: anything nested is corrupt, refused before parsing so a
    // deep file costs neither time nor memory.
    if (Runtime::JsonNestsDeeperThan(text, 1)) {
        MoveAside(path, "nested lists or objects; only numbers and text are stored");
        return nlohmann::ordered_json::object();
    }
    try {
        // A NUL byte is refused here: the parser would take the text before it as whole.
        Runtime::CheckJsonText(text, 1, "the text");
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text.begin(), text.end());
        if (const std::string problem = ContentProblem(parsed); !problem.empty()) {
            MoveAside(path, problem);
            return nlohmann::ordered_json::object();
        }
        return parsed;
    } catch (const nlohmann::json::exception& e) {
        MoveAside(path, e.what());
        return nlohmann::ordered_json::object();
    } catch (const Runtime::FormatException& e) {
        MoveAside(path, e.what());
        return nlohmann::ordered_json::object();
    }
}

nlohmann::ordered_json& Values() {
    PrefsState& state = State();
    // Compare the folder first: building the file path on every read would allocate.
    const std::string& folder = Application::persistentDataPath();
    if (!state.values || state.loadedFolder != folder) {
        state.loadedFrom = PlayerPrefs::FilePath();
        state.loadedFolder = folder;
        state.values = ReadFile(state.loadedFrom, state.unreadable);
        state.dirty = false;
    }
    return *state.values;
}

const nlohmann::ordered_json* Find(std::string_view key) {
    const nlohmann::ordered_json& values = Values();
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}

// A stored value that the getter cannot give is logged once per read, with what is used instead.
template <typename T>
void LogReplaced(std::string_view key, const nlohmann::ordered_json& value, const char* kind, const T& used) {
    Debug::LogWarning(fmt::format("Stored setting \"{}\" holds {}, which is not {}; using {} instead.",
                                  Runtime::ToValidUtf8(key),
                                  value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), kind,
                                  used));
}

void Store(std::string_view key, nlohmann::ordered_json value) {
    Values()[std::string(key)] = std::move(value);
    State().dirty = true;
}

bool WriteAtomically(const std::string& path, const std::string& text) {
    try {
        Runtime::WriteFileAtomically(path, text);
        return true;
    } catch (const Runtime::Exception& e) {
        Debug::LogError(fmt::format("Could not write stored settings: {}", e.what()));
        return false;
    }
}

}  // namespace

std::string PlayerPrefs::FilePath() { return (fs::path(Application::persistentDataPath()) / kFileName).string(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::ordered_json* const value = Find(key);
    if (value == nullptr || !value->is_number_integer()) {
        return defaultValue;
    }
    if (const std::optional<int> stored = Runtime::JsonNumberAs<int>(*value)) {
        return *stored;
    }
    LogReplaced(key, *value, "a 32-bit whole number", defaultValue);
    return defaultValue;
}

// A whole number stored under a decimal key reads as that decimal.
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::ordered_json* const value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const std::optional<float> stored = Runtime::JsonNumberAs<float>(*value)) {
        return *stored;
    }
    LogReplaced(key, *value, "a finite float", defaultValue);
    return defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::ordered_json* const value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no infinity or NaN: such a value would be written as null and lose the file.
    if (!std::isfinite(value)) {
        Debug::LogError(fmt::format("Stored setting \"{}\" not changed: {} is not a finite number.",
                                    Runtime::ToValidUtf8(key), value));
        return;
    }
    // Stored as a double of the same value so the file keeps a readable number.
    Store(key, nlohmann::ordered_json(static_cast<double>(value)));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (Values().erase(std::string(key)) > 0) {
        State().dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Values() = nlohmann::ordered_json::object();
    State().dirty = true;
}

bool PlayerPrefs::Save() {
    // Never throws: it also runs at quit, where an exception would end the game uncleanly.
    try {
        Values();
        PrefsState& state = State();
        if (!state.dirty) {
            return true;
        }
        if (state.unreadable) {
            Debug::LogError(fmt::format("Stored settings not saved: {} could not be read at start and is left as it is.",
                                        state.loadedFrom));
            return false;
        }
        // Text that is not valid UTF-8 is written with U+FFFD in its place, so the file reads back.
        const std::string text = state.values->dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // Its reader would move a larger file aside and every setting would start over.
        if (text.size() > kMaxFileBytes) {
            Debug::LogError(fmt::format("Stored settings not saved: {} bytes are more than the {} the settings file "
                                        "may hold; {} keeps its previous content.",
                                        text.size(), kMaxFileBytes, state.loadedFrom));
            return false;
        }
        if (!WriteAtomically(state.loadedFrom, text)) {
            return false;
        }
        state.dirty = false;
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Could not save stored settings: {}", e.what()));
        return false;
    }
}

// Engine::Reset drops the cache without writing (tests point the data path elsewhere).
void ResetPrefsForTests() { State() = PrefsState(); }

// Called when the application quits.
void SavePrefsOnQuit() {
    if (State().values && State().dirty) {
        PlayerPrefs::Save();
    }
}

}  // namespace Engine
