#pragma once
#include <cstdint>

namespace Pemble::Shared {

// The lives' regeneration period and maximum; read at every use.
class ILifeConfigProvider {
public:
    virtual ~ILifeConfigProvider() = default;
    virtual std::int32_t GetRegenTimeInSeconds() const = 0;
    virtual std::int32_t GetMaxLifeAmount() const = 0;
};

}  // namespace Pemble::Shared
