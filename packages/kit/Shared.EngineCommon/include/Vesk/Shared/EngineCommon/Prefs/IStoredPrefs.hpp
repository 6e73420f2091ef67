#pragma once
// Typed access to the engine's stored settings, telling an absent value from a stored
// one. EngineStoredPrefs is the store over Engine::PlayerPrefs; NStoredPrefs::Instance()
// the process-wide default.
#include <Runtime/DateTime.hpp>
#include <Runtime/TimeSpan.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Vesk::Shared::EngineCommon {

class IStoredPrefs {
public:
    virtual ~IStoredPrefs() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual std::optional<int> GetInt(const std::string& key) const = 0;
    // No value deletes the key.
    virtual void SetInt(const std::string& key, std::optional<int> value) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    // No value deletes the key.
    virtual void SetFloat(const std::string& key, std::optional<float> value) = 0;
    // Empty text for an absent key.
    virtual std::string GetString(const std::string& key) const = 0;
    // None deletes the key.
    virtual void SetString(const std::string& key, const std::optional<std::string>& value) = 0;
};

// Each operation is one or two calls of Engine::PlayerPrefs; flushing to disk stays the
// engine's business (its Save, or quitting).
class EngineStoredPrefs final : public IStoredPrefs {
public:
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::optional<int> GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, std::optional<int> value) override;
    std::optional<float> GetFloat(const std::string& key) const override;
    void SetFloat(const std::string& key, std::optional<float> value) override;
    std::string GetString(const std::string& key) const override;
    void SetString(const std::string& key, const std::optional<std::string>& value) override;
};

class NStoredPrefs {
public:
    // The default store, an EngineStoredPrefs made on first use.
    static const std::shared_ptr<IStoredPrefs>& Instance();
};

// Encodings kept in any store: a bool as the integer 1 or 0 (any other integer reads as
// false); 64-bit integers, date-times and time spans as the decimal text of the value or
// of its ticks. The long readers throw FormatException when the key holds text that is
// not a decimal integer (a key written by SetInt reads as empty text) and
// OverflowException beyond 64 bits.
namespace StoredPrefExtensions {
std::optional<bool> GetBool(const IStoredPrefs& prefs, const std::string& key);
void SetBool(IStoredPrefs& prefs, const std::string& key, std::optional<bool> value);
std::optional<std::int64_t> GetLong(const IStoredPrefs& prefs, const std::string& key);
void SetLong(IStoredPrefs& prefs, const std::string& key, std::optional<std::int64_t> value);
// The date-time read back has no time-zone kind.
std::optional<Runtime::DateTime> GetDateTime(const IStoredPrefs& prefs, const std::string& key);
void SetDateTime(IStoredPrefs& prefs, const std::string& key, std::optional<Runtime::DateTime> value);
std::optional<Runtime::TimeSpan> GetTimeSpan(const IStoredPrefs& prefs, const std::string& key);
void SetTimeSpan(IStoredPrefs& prefs, const std::string& key, std::optional<Runtime::TimeSpan> value);
}  // namespace StoredPrefExtensions

}  // namespace Vesk::Shared::EngineCommon
