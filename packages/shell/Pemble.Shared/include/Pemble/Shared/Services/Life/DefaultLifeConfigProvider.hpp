#pragma once
#include "Pemble/Shared/Services/Life/ILifeConfigProvider.hpp"

namespace Pemble::Shared {

// The shared library's default: a life every 15 minutes, at most 5.
class DefaultLifeConfigProvider final : public ILifeConfigProvider {
public:
    std::int32_t GetRegenTimeInSeconds() const override { return 900; }
    std::int32_t GetMaxLifeAmount() const override { return 5; }
};

}  // namespace Pemble::Shared
