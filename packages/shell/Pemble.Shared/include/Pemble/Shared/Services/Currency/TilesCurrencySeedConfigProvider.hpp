/*
 * Builds a fixed one-entry grant list at construction and hands it out by reference.
 */
#pragma once
#include <vector>

#include "Pemble/Shared/Services/Currency/ICurrencySeedConfigProvider.hpp"

namespace Vesk::Pemble::Shared {

// The tile game's one grant: 100 coins.
class TilesCurrencySeedConfigProvider final : public ICurrencySeedConfigProvider {
public:
    static constexpr std::int64_t InitialCoins = 100;

    TilesCurrencySeedConfigProvider() : config_{CurrencySeedConfig(Constants::QuorrelItemType::QuorrelCurrency, InitialCoins)} {}

    // The reference points into this object, so it must not be used after the provider is
    // destroyed.
    const std::vector<CurrencySeedConfig>& GetConfig() const override { return config_; }

private:
    std::vector<CurrencySeedConfig> config_;
};

}  // namespace Vesk::Pemble::Shared
