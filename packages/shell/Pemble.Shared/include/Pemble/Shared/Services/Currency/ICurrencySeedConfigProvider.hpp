#pragma once
#include <vector>

#include "Pemble/Shared/Services/Currency/CurrencySeedConfig.hpp"

namespace Vesk::Pemble::Shared {

class ICurrencySeedConfigProvider {
public:
    virtual ~ICurrencySeedConfigProvider() = default;
    // The grants in the order they are made.
    virtual const std::vector<CurrencySeedConfig>& GetConfig() const = 0;
};

}  // namespace Vesk::Pemble::Shared
