#include "Engine/PlayerPrefs.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"

namespace Engine {

namespace {

namespace fs = std::filesystem;
constexpr const char* kFileName = "prefs.json";

struct PrefsState {
    std::optional<nlohmann::ordered_json> values;  // loaded on first use
    std::string loadedFrom;
    bool dirty = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Keeps an unreadable file for inspection under a name that does not collide.
void MoveAside(const fs::path& path, const std::string& reason) {
    fs::path aside = path;
    aside += ".corrupt-" + Timestamp();
    for (int n = 1; fs::exists(aside); ++n) {
        aside = path;
        aside += fmt::format(".corrupt-{}-{}", Timestamp(), n);
    }
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Debug::LogError(fmt::format("Stored settings at {} could not be read ({}) and could not be moved aside: {}",
                                    path.string(), reason, error.message()));
        return;
    }
    Debug::LogError(fmt::format("Stored settings at {} could not be read ({}); kept as {} and starting with defaults.",
                                path.string(), reason, aside.string()));
}

nlohmann::ordered_json ReadFile(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        return nlohmann::ordered_json::object();
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(buffer.str());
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
    const std::string path = PlayerPrefs::FilePath();
    if (!state.values || state.loadedFrom != path) {
        state.values = ReadFile(path);
        state.loadedFrom = path;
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

bool WriteAtomically(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".tmp";
    std::FILE* const file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        Debug::LogError("Could not write stored settings to " + temporary.string());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!(written && flushed && closed)) {
        fs::remove(temporary, error);
        Debug::LogError("Could not write stored settings to " + temporary.string());
        return false;
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        Debug::LogError("Could not replace stored settings at " + path.string() + ": " + error.message());
        return false;
    }
    return true;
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
