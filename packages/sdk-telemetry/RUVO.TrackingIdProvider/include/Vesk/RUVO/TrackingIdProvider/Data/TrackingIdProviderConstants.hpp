/*
 * Holds the invalid markers, which differ: 0 for RUVO_UACID_INVALID, -1 for the subscription id.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::TrackingIdProvider::Data {

struct TrackingIdProviderConstants {
    static constexpr std::int64_t RUVO_UACID_INVALID = 0;
    static constexpr std::int32_t RUVO_UACID_SUBSCRIPTION_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::TrackingIdProvider::Data
