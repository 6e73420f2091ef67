#pragma once
// Stored settings: small key-value preferences kept in <persistentDataPath>/prefs.json.
//
// The file is read on first use and written by Save (and when the application quits),
// atomically: a temporary file in the same folder, flushed, then renamed over the old
// one. A file that cannot be read is moved aside as prefs.json.corrupt-<timestamp>
// (never deleted), the problem is logged, and the settings start empty.
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    // A missing key, or one holding another type, gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the settings when they changed since the last write. False (and logged) on failure.
    static bool Save();

    // The settings file in use.
    static std::string FilePath();
};

}  // namespace Engine
