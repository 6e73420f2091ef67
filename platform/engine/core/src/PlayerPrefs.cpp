#include "Engine/PlayerPrefs.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include <Runtime/Exceptions.hpp>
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

nlohmann::ordered_json ReadFile(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        return nlohmann::ordered_json::object();
    }
    const std::string text = Runtime::TryReadFile(path.string()).value_or(std::string());
    try {
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
        if (!parsed.is_object()) {
            MoveAside(path, "not a JSON object");
            return nlohmann::ordered_json::object();
        }
        return parsed;
    } catch (const nlohmann::json::exception& e) {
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
        state.values = ReadFile(state.loadedFrom);
        state.dirty = false;
    }
    return *state.values;
}

const nlohmann::ordered_json* Find(std::string_view key) {
    const nlohmann::ordered_json& values = Values();
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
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
    return value != nullptr && value->is_number_integer() ? value->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::ordered_json* const value = Find(key);
    return value != nullptr && value->is_number_float() ? value->get<float>() : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::ordered_json* const value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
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
    Values();
    PrefsState& state = State();
    if (!state.dirty) {
        return true;
    }
    if (!WriteAtomically(state.loadedFrom, state.values->dump(2))) {
        return false;
    }
    state.dirty = false;
    return true;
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
