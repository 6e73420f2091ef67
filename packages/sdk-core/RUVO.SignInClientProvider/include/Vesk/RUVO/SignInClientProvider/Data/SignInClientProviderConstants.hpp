/*
 * Names the sign-in client ids as plain 32-bit integers rather than an enum, so they can go
 * wherever an id is expected without a cast.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::SignInClientProvider::Data {

struct SignInClientProviderConstants {
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_INVALID = -1;
    // Zero is a real client, so an id must not be tested for truth to find out whether one is set;
    // the invalid id is -1.
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_FACEBOOK_CANVAS = 0;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_IOS = 1;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_ANDROID = 2;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_GOOGLE_PLUS = 3;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_WEB_PORTAL = 4;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_STANDALONE = 5;
    // Distinct from the invalid id and placed among the real clients: a check such as id >= 0
    // accepts 6 as well.
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_UNKNOWN = 6;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_AMAZON_ANDROID = 7;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_VESK = 8;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_MOBILE_DEV = 9;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_KAKAO_IOS = 10;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_KAKAO_ANDROID = 11;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_TENCENT_IOS = 12;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_TENCENT_ANDROID = 13;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_WINDOWS_PHONE = 14;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_WINDOWS_PLATFORM = 15;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_GAME_COMB = 16;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_QIHOO360 = 17;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_IOS_IMESSAGE = 18;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_WEB_FACEBOOK_MESSENGER = 19;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_ANDROID_FACEBOOK_MESSENGER = 20;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_IOS_FACEBOOK_MESSENGER = 21;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_ANDROID_INSTANT_GAME = 22;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_WEB_MOBILE_FACEBOOK_MESSENGER = 23;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_SAMSUNG_ANDROID = 24;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_CT_ANDROID = 25;
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_CT_WEB = 26;
    // The ids run from 0 to 26 without a gap and then skip 27. A table indexed by id therefore
    // needs 29 slots, not 28, and a loop over the range meets one value with no name here.
    static constexpr std::int32_t RUVO_SIGN_IN_CLIENT_ANDROID_GOOGLE_PLAY_GAMES_WINDOWS = 28;
};

}  // namespace Vesk::RUVO::SignInClientProvider::Data
