#pragma once

namespace Vesk::Pemble::Shared {

class ICurrencySeeder {
public:
    virtual ~ICurrencySeeder() = default;
    // Grants every configured item type not granted before, once per installation.
    virtual void SeedIfPossible() = 0;
};

}  // namespace Vesk::Pemble::Shared
