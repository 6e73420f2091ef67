#pragma once
// The lives record over the save file "_LifeStorage.json". Read once at construction; an
// absent, empty or unreadable file gives full lives in memory, written at the first
// change. A count outside [0, maximum] in the file is clamped into it: the service never
// moves the count out of that range, and a negative one would otherwise grant, save and
// announce a life per missing one at start-up. A save that fails keeps the record in
// memory (the persister logs it) and the next save writes it.
#include <memory>
#include <string>

#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Services/Life/ILifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Life/ILifeStorage.hpp"

namespace Pemble::Shared {

class LocalLifeStorage final : public ILifeStorage, public ISaveAble<LifeData> {
public:
    LocalLifeStorage(std::shared_ptr<ILocalPersister> localPersister, std::shared_ptr<ILifeConfigProvider> configProvider);

    LifeData& GetLifeData() override { return lifeData_; }
    void SaveLifeData(const LifeData& lifeData) override;

    LifeData GetSaveData() const override { return lifeData_; }
    std::string GetSaveDataFilename() const override { return "LifeStorage.json"; }

private:
    LifeData LoadLifeData();

    std::shared_ptr<ILocalPersister> localPersister_;
    std::shared_ptr<ILifeConfigProvider> configProvider_;
    LifeData lifeData_;
};

}  // namespace Pemble::Shared
