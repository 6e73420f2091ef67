#pragma once
// Coins and the end-of-game offer.
#include <cstdint>

namespace Pemble::Tiles::EgpConstants {
inline constexpr std::int32_t InitialCoin = 100;  // coins a new player starts with
inline constexpr std::int32_t EgpCost = 100;      // price of the offer
inline constexpr std::int32_t WinCoin = 20;       // coins for a won level
inline constexpr std::int32_t CoinCap = 500;      // a win never raises the balance above this
}  // namespace Pemble::Tiles::EgpConstants
