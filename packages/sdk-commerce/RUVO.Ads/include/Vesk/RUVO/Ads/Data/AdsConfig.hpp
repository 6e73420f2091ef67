/*
 * Holds the ads configuration in two forms, a C++ object with optional texts and a flat struct for
 * native code, together with the writer and reader that convert between them. The writer works in
 * two passes over a MultiLevelStructAllocator, first reserving space and then copying. The reader
 * goes the other way and gives no value for address 0.
 */
#pragma once
// The ads module's start-up configuration and its reward types.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::Ads::Data {

// There is no value 1.
enum class AdsRewardType : std::int32_t {
    RUVO_ADS_REWARD_TYPE_INVALID = -1,
    RUVO_ADS_REWARD_TYPE_TORVEL = 0,
    RUVO_ADS_REWARD_TYPE_CATALOG = 2,
};

// 32 bytes: appId 0, appVersion 8, mediationApiKey 16, didLastSessionCrash 24,
// lazyInitialization 25; the fill is written as zero.
struct Marshaling_C_API_AdsConfig {
    std::int32_t appId;
    const char* appVersion;
    const char* mediationApiKey;
    ModuleApiBase::Marshaling::BlittableBoolean didLastSessionCrash;
    ModuleApiBase::Marshaling::BlittableBoolean lazyInitialization;
};
// Holds with 8-byte pointers: the 4-byte appId needs 4 bytes of fill before the first pointer, and
// the flags end at 26, leaving 6 bytes of fill.
static_assert(sizeof(Marshaling_C_API_AdsConfig) == 32);
static_assert(offsetof(Marshaling_C_API_AdsConfig, lazyInitialization) == 25);

class AdsConfig {
public:
    AdsConfig() = default;
    AdsConfig(std::int32_t appId, std::optional<std::string> appVersion, std::optional<std::string> mediationApiKey,
              bool didLastSessionCrash, bool lazyInitialization);

    std::int32_t AppId = 0;
    std::optional<std::string> AppVersion;
    std::optional<std::string> MediationApiKey;
    bool DidLastSessionCrash = false;
    bool LazyInitialization = false;

    // An absent text and an empty one are unequal, since the optionals themselves are compared.
    friend bool operator==(const AdsConfig&, const AdsConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    // Keeps a pointer to the config, not a copy, so the config must outlive the writer. The same
    // pointer is the key of its section in the allocator.
    class MarshalingAdsConfigWriter {
    public:
        explicit MarshalingAdsConfigWriter(const AdsConfig& source) : source_(&source) {}
        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator, bool calculateBase) const;
        Marshaling_C_API_AdsConfig CreateNativeBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const AdsConfig* source_;
    };
    MarshalingAdsConfigWriter MarshalingWriter() const { return MarshalingAdsConfigWriter(*this); }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        static AdsConfig GetInstance(const Marshaling_C_API_AdsConfig& native);
        static std::optional<AdsConfig> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
    };
};

}  // namespace Vesk::RUVO::Ads::Data
