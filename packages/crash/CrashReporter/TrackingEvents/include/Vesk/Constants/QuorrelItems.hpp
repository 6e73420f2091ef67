#pragma once
// The game's item types (the keys of its inventory) and their categories.
#include <cstdint>
#include <map>
#include <vector>

namespace Vesk::Constants {

enum class QuorrelItemType : std::int32_t {
    QuorrelCurrency = 112001,  // the game's coins
    QuorrelOneLife = 112002,   // one life
};

enum class QuorrelItemCategory : std::int32_t {
    none = 63,
    quorrelCurrency = 304,
    quorrelLives = 305,
};

class QuorrelItemTypeItemCategory {
public:
    // Throws Runtime-style KeyNotFound (std::out_of_range) for a type the table does not hold.
    static QuorrelItemCategory ForType(QuorrelItemType itemType);
    // A category the table does not hold gives a new empty list.
    static std::vector<QuorrelItemType> ForCategory(QuorrelItemCategory itemCategory);

private:
    struct Tables {
        std::map<QuorrelItemType, QuorrelItemCategory> typeToCategory;
        std::map<QuorrelItemCategory, std::vector<QuorrelItemType>> categoryToItemTypes;
    };
    static const Tables& Get();
};

struct QuorrelCategoryExtension {
    static QuorrelItemCategory Category(QuorrelItemType itemType) {
        return QuorrelItemTypeItemCategory::ForType(itemType);
    }
};

struct QuorrelTypeExtension {
    static std::vector<QuorrelItemType> ItemTypes(QuorrelItemCategory category) {
        return QuorrelItemTypeItemCategory::ForCategory(category);
    }
};

// Metric ids of the performance-metrics events. 12–28 and 30–32 are reserved for networking.
enum class PerformanceMetricId : std::int32_t {
    FPS = 0,
    MEMORY_RESERVED = 1,
    BATTERY_LEVEL = 2,
    LOADING_TIME = 3,
    PING = 4,
    DEVICE_MODEL = 5,
    DEVICE_CPU = 6,
    DEVICE_MEMORY = 7,
    DEVICE_OS = 8,
    DEVICE_GPU = 9,
    DEVICE_GRAPHICS_VERSION = 10,
    DEVICE_TYPE = 11,
    MEMORY_CONSUMED = 29,
    STD_REAL_FPS = 100,
    STD_REAL_DELTA_TIME = 101,
    STD_DELTA_TIME = 102,
    STD_PLAYER_LOOP_CPU_TIME = 103,
    STD_ANDROID_TEMPERATURE_LEVEL = 104,
    STD_ANDROID_TEMPERATURE_TREND = 105,
    STD_ANDROID_TEMPERATURE_WARNING_LEVEL = 106,
    STD_FIXED_FIXED_UPDATES_PER_FRAME = 107,
    STD_PACKET_LOSS = 108,
};

}  // namespace Vesk::Constants
