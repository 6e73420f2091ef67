#pragma once
// One key/value parameter of an analytics event. C mirror: two text pointers, 16 bytes; an
// array of them is laid out element after element, each text in a block of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::FirebaseAnalytics::Data {

struct Marshaling_C_API_FirebaseAnalyticsEventParameter {
    const char* key;
    const char* value;
};
static_assert(sizeof(Marshaling_C_API_FirebaseAnalyticsEventParameter) == 16);
static_assert(offsetof(Marshaling_C_API_FirebaseAnalyticsEventParameter, value) == 8);

class FirebaseAnalyticsEventParameter {
public:
    FirebaseAnalyticsEventParameter() = default;
    FirebaseAnalyticsEventParameter(std::optional<std::string> key, std::optional<std::string> value)
        : key_(std::move(key)), value_(std::move(value)) {}

    const std::optional<std::string>& Key() const noexcept { return key_; }
    const std::optional<std::string>& Value() const noexcept { return value_; }

    // Both texts by value; two absent texts are equal.
    bool Equals(const FirebaseAnalyticsEventParameter& other) const noexcept {
        return key_ == other.key_ && value_ == other.value_;
    }
    friend bool operator==(const FirebaseAnalyticsEventParameter& a, const FirebaseAnalyticsEventParameter& b) noexcept {
        return a.Equals(b);
    }
    std::int32_t GetHashCode() const noexcept;

    // Reserves the record's section, then writes it with its texts.
    void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    Marshaling_C_API_FirebaseAnalyticsEventParameter AllocAndMarshalToCApiStruct(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

private:
    std::optional<std::string> key_;
    std::optional<std::string> value_;
};

// Lays an array of parameters out as one C array at the start of a fresh allocator.
struct MarshalingFirebaseAnalyticsEventParameterExtension {
    static ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        const std::vector<FirebaseAnalyticsEventParameter>& array,
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator);
};

struct FirebaseAnalyticsConstants {
    static constexpr const char* RUVO_FIREBASE_ANALYTICS_USER_PROPERTY_ALLOW_PERSONALIZED_ADS = "allow_personalized_ads";
};

}  // namespace Vesk::RUVO::FirebaseAnalytics::Data
