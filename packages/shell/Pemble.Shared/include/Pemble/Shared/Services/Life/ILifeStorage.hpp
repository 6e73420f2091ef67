#pragma once
#include "Pemble/Shared/Services/Life/LifeData.hpp"

namespace Pemble::Shared {

class ILifeStorage {
public:
    virtual ~ILifeStorage() = default;
    // The cached record itself, for the service to change in place.
    virtual LifeData& GetLifeData() = 0;
    // Makes the record the cached one and writes it.
    virtual void SaveLifeData(const LifeData& lifeData) = 0;
};

}  // namespace Pemble::Shared
