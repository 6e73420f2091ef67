#pragma once
#include "Pemble/Shared/Services/Life/ILifeConfigProvider.hpp"

namespace Pemble::Shared {

// The tile game's lives: one every 60 seconds, at most 5.
class TilesLifeConfigProvider final : public ILifeConfigProvider {
public:
    std::int32_t GetRegenTimeInSeconds() const override { return 60; }
    std::int32_t GetMaxLifeAmount() const override { return 5; }
};

}  // namespace Pemble::Shared
