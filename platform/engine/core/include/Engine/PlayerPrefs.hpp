#pragma once
// Stored settings: small key-value preferences kept in <persistentDataPath>/prefs.json.
//
// The file is read on first use and written by Save (and when the application quits),
// atomically: a temporary file in the same folder, flushed, then renamed over the old
// one. Stored settings are a flat JSON object of whole numbers, decimals and text: a file
// with any other content is corrupt, moved aside as prefs.json.corrupt-<timestamp> (never
// deleted), the reason logged, and the settings start empty. A file that exists but cannot
// be opened (no permission, a folder or pipe at the path) is logged and left alone: the
// settings are kept in memory and Save does not write over it.
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    // A missing key, or one holding another type, gives the default. GetFloat also reads
    // a stored whole number; a stored number out of the type's range, or text where a
    // number is asked for, gives the default and is logged.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    // A non-finite value is refused (logged): JSON cannot hold it.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the settings when they changed since the last write; text that is not valid
    // UTF-8 is written with U+FFFD in its place. False (and logged) on failure; never throws.
    // Settings larger than the reader takes (1 MiB) are refused, and the file keeps its
    // previous content.
    static bool Save();

    // The settings file in use.
    static std::string FilePath();
};

}  // namespace Engine
