/*
 * Holds four promotion settings as a plain value and converts them to and from a 24-byte C struct.
 * CreateNativeBase fills the struct from the fields, MarshalingAllocMemory puts it into an
 * allocator's buffer, and MarshalingReader::GetInstance turns such a struct back into a config.
 * The settings include no text, so the struct holds no pointers. The static assertions pin its
 * size and last offset, so an edit that moves them stops the build.
 */
#pragma once
// The promotions module's in-game-promotion settings and their defaults.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::Promotions::Data {

enum class PromotionsBrazeIgpOrientation : std::int32_t {
    RUVO_PROMOTIONS_BRAZE_IGP_ORIENTATION_NONE = 0,
    RUVO_PROMOTIONS_BRAZE_IGP_ORIENTATION_PORTRAIT = 1,
    RUVO_PROMOTIONS_BRAZE_IGP_ORIENTATION_LANDSCAPE = 2,
};

// 24 bytes: minIgpTriggerInterval 0, forcedIgpOrientation 4, enableAnimation 8,
// triggerResponseTimeout 16; the fill is written as zero.
struct Marshaling_C_API_PromotionsBrazeConfig {
    std::uint8_t minIgpTriggerInterval;
    std::int32_t forcedIgpOrientation;
    ModuleApiBase::Marshaling::BlittableBoolean enableAnimation;
    std::int64_t triggerResponseTimeout;
};
static_assert(sizeof(Marshaling_C_API_PromotionsBrazeConfig) == 24);
static_assert(offsetof(Marshaling_C_API_PromotionsBrazeConfig, triggerResponseTimeout) == 16);

class PromotionsBrazeConfig {
public:
    // Leaves 0, no orientation, no animation and 0. This differs from
    // PromotionsBrazeDefaultConfig, which gives 10 and 1000 with animation on.
    PromotionsBrazeConfig() = default;
    PromotionsBrazeConfig(std::uint8_t minIgpTriggerInterval, PromotionsBrazeIgpOrientation forcedIgpOrientation,
                          bool enableAnimation, std::int64_t triggerResponseTimeout);

    std::uint8_t MinIgpTriggerInterval = 0;
    PromotionsBrazeIgpOrientation ForcedIgpOrientation = PromotionsBrazeIgpOrientation::RUVO_PROMOTIONS_BRAZE_IGP_ORIENTATION_NONE;
    bool EnableAnimation = false;
    std::int64_t TriggerResponseTimeout = 0;

    // Compares the same four fields that GetHashCode adds, so equal configs hash alike.
    friend bool operator==(const PromotionsBrazeConfig&, const PromotionsBrazeConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    Marshaling_C_API_PromotionsBrazeConfig CreateNativeBase() const;
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static PromotionsBrazeConfig GetInstance(const Marshaling_C_API_PromotionsBrazeConfig& native);
    };
};

struct PromotionsBrazeConstants {
    // 10, no forced orientation, animated, 1000.
    static PromotionsBrazeConfig PromotionsBrazeDefaultConfig() {
        return PromotionsBrazeConfig(10, PromotionsBrazeIgpOrientation::RUVO_PROMOTIONS_BRAZE_IGP_ORIENTATION_NONE, true, 1000);
    }
};

}  // namespace Vesk::RUVO::Promotions::Data
