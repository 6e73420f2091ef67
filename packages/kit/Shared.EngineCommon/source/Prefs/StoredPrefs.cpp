/*
 * Stores optional values in the engine's player prefs, with an empty optional standing for a
 * missing key. EngineStoredPrefs handles int, float and string directly, and setting an empty
 * optional deletes the key. The extension functions build further types on any IStoredPrefs: bool
 * goes through the int slot, 64-bit integers through decimal text, and DateTime and TimeSpan
 * through their tick counts as 64-bit integers.
 */
#include <Engine/PlayerPrefs.hpp>
#include <Runtime/Exceptions.hpp>

#include <charconv>

#include "Vesk/Shared/EngineCommon/Prefs/IStoredPrefs.hpp"

namespace Vesk::Shared::EngineCommon {

bool EngineStoredPrefs::HasKey(const std::string& key) const { return Engine::PlayerPrefs::HasKey(key); }
void EngineStoredPrefs::DeleteKey(const std::string& key) { Engine::PlayerPrefs::DeleteKey(key); }

std::optional<int> EngineStoredPrefs::GetInt(const std::string& key) const {
    // The key is tested first so that a missing entry stays distinct from a stored zero.
    if (!Engine::PlayerPrefs::HasKey(key)) {
        return std::nullopt;
    }
    return Engine::PlayerPrefs::GetInt(key);
}

void EngineStoredPrefs::SetInt(const std::string& key, const std::optional<int> value) {
    if (value) {
        Engine::PlayerPrefs::SetInt(key, *value);
    } else {
        Engine::PlayerPrefs::DeleteKey(key);
    }
}

std::optional<float> EngineStoredPrefs::GetFloat(const std::string& key) const {
    if (!Engine::PlayerPrefs::HasKey(key)) {
        return std::nullopt;
    }
    return Engine::PlayerPrefs::GetFloat(key);
}

void EngineStoredPrefs::SetFloat(const std::string& key, const std::optional<float> value) {
    if (value) {
        Engine::PlayerPrefs::SetFloat(key, *value);
    } else {
        Engine::PlayerPrefs::DeleteKey(key);
    }
}

// Unlike the int and float getters, this does not report a missing key; callers that need the
// difference ask HasKey first, as GetLong does.
std::string EngineStoredPrefs::GetString(const std::string& key) const { return Engine::PlayerPrefs::GetString(key); }

void EngineStoredPrefs::SetString(const std::string& key, const std::optional<std::string>& value) {
    if (value) {
        Engine::PlayerPrefs::SetString(key, *value);
    } else {
        Engine::PlayerPrefs::DeleteKey(key);
    }
}

const std::shared_ptr<IStoredPrefs>& NStoredPrefs::Instance() {
    // Created on the first call and shared by later ones; C++ guarantees that the initialisation
    // of a local static runs once even when threads race.
    static const std::shared_ptr<IStoredPrefs> instance = std::make_shared<EngineStoredPrefs>();
    return instance;
}

namespace StoredPrefExtensions {

std::optional<bool> GetBool(const IStoredPrefs& prefs, const std::string& key) {
    const std::optional<int> stored = prefs.GetInt(key);
    if (!stored) {
        return std::nullopt;
    }
    // Just 1 reads as true, so any other stored int, such as 2, comes back as false.
    return *stored == 1;
}

void SetBool(IStoredPrefs& prefs, const std::string& key, const std::optional<bool> value) {
    prefs.SetInt(key, value ? std::optional<int>(*value ? 1 : 0) : std::nullopt);
}

std::optional<std::int64_t> GetLong(const IStoredPrefs& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) {
        return std::nullopt;
    }
    // The whole text must be one decimal number. "42" gives 42, while "42abc" stops before the end
    // and is a format error, as are an empty text and a leading space or plus sign, which
    // from_chars does not accept.
    const std::string text = prefs.GetString(key);
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // Tested first because an out-of-range number also sets an error code, and would otherwise be
    // reported as badly formatted.
    if (error == std::errc::result_out_of_range) {
        throw Runtime::OverflowException("Value was either too large or too small for an Int64.");
    }
    if (error != std::errc() || last != end || text.empty()) {
        throw Runtime::FormatException("Input string was not in a correct format.");
    }
    return value;
}

void SetLong(IStoredPrefs& prefs, const std::string& key, const std::optional<std::int64_t> value) {
    if (value) {
        // Kept as text because the int slot may be too narrow: 5000000000 does not fit in 32 bits
        // but survives as "5000000000".
        prefs.SetString(key, std::to_string(*value));
    } else {
        prefs.DeleteKey(key);
    }
}

std::optional<Runtime::DateTime> GetDateTime(const IStoredPrefs& prefs, const std::string& key) {
    // Errors from GetLong pass through, so text that is not a number throws instead of reading as
    // missing.
    const std::optional<std::int64_t> ticks = GetLong(prefs, key);
    return ticks ? std::optional<Runtime::DateTime>(Runtime::DateTime(*ticks)) : std::nullopt;
}

void SetDateTime(IStoredPrefs& prefs, const std::string& key, const std::optional<Runtime::DateTime> value) {
    SetLong(prefs, key, value ? std::optional<std::int64_t>(value->Ticks()) : std::nullopt);
}

std::optional<Runtime::TimeSpan> GetTimeSpan(const IStoredPrefs& prefs, const std::string& key) {
    const std::optional<std::int64_t> ticks = GetLong(prefs, key);
    return ticks ? std::optional<Runtime::TimeSpan>(Runtime::TimeSpan(*ticks)) : std::nullopt;
}

void SetTimeSpan(IStoredPrefs& prefs, const std::string& key, const std::optional<Runtime::TimeSpan> value) {
    // Just the tick count is written, with no type marker, so the key must be read back with the
    // matching getter: GetDateTime would accept the same text.
    SetLong(prefs, key, value ? std::optional<std::int64_t>(value->Ticks()) : std::nullopt);
}

}  // namespace StoredPrefExtensions

}  // namespace Vesk::Shared::EngineCommon
