/*
 * Holds the lives in memory and writes them through the local persister. The save is read once, in
 * the constructor, and a count out of range is corrected there.
 */
#include "Pemble/Shared/Services/Life/LocalLifeStorage.hpp"

#include <algorithm>
#include <string>

#include "Engine/Debug.hpp"
#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

LocalLifeStorage::LocalLifeStorage(std::shared_ptr<ILocalPersister> localPersister,
                                   std::shared_ptr<ILifeConfigProvider> configProvider)
    : localPersister_(std::move(localPersister)), configProvider_(std::move(configProvider)) {
    if (!localPersister_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "localPersister");
    }
    if (!configProvider_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "configProvider");
    }
    // Comes last because loading dereferences both pointers.
    lifeData_ = LoadLifeData();
}

void LocalLifeStorage::SaveLifeData(const LifeData& lifeData) {
    // Set before Save, because the persister is handed this object and not the new data.
    lifeData_ = lifeData;
    localPersister_->Save(*this, false);
}

LifeData LocalLifeStorage::LoadLifeData() {
    const std::int32_t max = configProvider_->GetMaxLifeAmount();
    std::optional<LifeData> loaded = SaveData::LoadOrDefault(*localPersister_, *this, "Lives");
    if (!loaded) {
        // Without a save the player starts full; the due time has no effect until UseLife replaces
        // it on the first life spent.
        return LifeData(max, Runtime::DateTime::MinValue());
    }
    // The inner max keeps the bounds in order for std::clamp even if the maximum is negative. With
    // a maximum of 5, a saved 9 becomes 5 and a saved -2 becomes 0.
    const std::int32_t clamped = std::clamp(loaded->LifeAmount, 0, std::max(0, max));
    if (clamped != loaded->LifeAmount) {
        Engine::Debug::LogWarning("Lives: the saved count " + std::to_string(loaded->LifeAmount) +
                                  " lies outside 0 to " + std::to_string(max) + "; using " + std::to_string(clamped) +
                                  ".");
        loaded->LifeAmount = clamped;
    }
    return *loaded;
}

}  // namespace Pemble::Shared
