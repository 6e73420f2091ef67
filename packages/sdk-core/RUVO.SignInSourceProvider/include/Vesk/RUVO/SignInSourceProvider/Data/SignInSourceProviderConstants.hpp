/*
 * Names the sign-in source ids as plain 32-bit integers; the numbering is sparse, so an id cannot
 * serve as a dense index.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::SignInSourceProvider::Data {

struct SignInSourceProviderConstants {
    // Zero is a real source, not a marker for a missing one.
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK = 0;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK_IOS = 1;
    // The value 2 has no name here; further gaps follow, such as 8 to 17 and 22 to 50.
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK_ANDROID = 3;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_UNKNOWN = 6;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_IOS = 7;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_ANDROID = 8;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_AMAZONANDROID = 17;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK_AMAZONANDROID = 18;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_VESK = 20;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK_MOBILEDEV = 21;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_MOBILEDEV = 22;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_WINDOWSPHONE = 50;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_WINDOWSPLATFORM = 54;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK_WINDOWSPLATFORM = 55;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_APPLE_IOS = 90;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_APPLE_MOBILEDEV = 91;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_HOLDRA_GOOGLE_PLAY_GAMES_WINDOWS = 95;
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_FACEBOOK_GOOGLE_PLAY_GAMES_WINDOWS = 96;
    // The invalid id is positive and the highest in the list, so a test for negative values does
    // not catch it. Compare with this constant instead.
    static constexpr std::int32_t RUVO_SIGN_IN_SOURCE_INVALID = 97;
};

}  // namespace Vesk::RUVO::SignInSourceProvider::Data
