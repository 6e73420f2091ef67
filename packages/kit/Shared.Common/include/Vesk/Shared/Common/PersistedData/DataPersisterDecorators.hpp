#pragma once
// Decorators that stack on any persister (shared, not owned):
// - DataPersisterDecorator: forwards every operation unchanged.
// - DataPersisterWithCachedValue: remembers the last value read or written per type,
//   none included, so a file changed behind its back stays unseen until invalidated.
//   Update caches first, then writes (a failed write leaves the new value cached).
// - DataPersisterWithDefaultValues: a value read as the type's default is replaced by
//   a made default (the registered factory, else a new instance), returned and not
//   stored. Get<T> compares with T's default (so a stored 0 reads as the default), Get
//   (type) only with none (a stored 0 reads as 0).
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "Vesk/Shared/Common/PersistedData/IDataPersister.hpp"

namespace Vesk::Shared::Common::PersistedData {

class DataPersisterDecorator : public IDataPersister {
public:
    using IDataPersister::CanPersist;
    using IDataPersister::Delete;
    using IDataPersister::Get;
    using IDataPersister::Update;

    explicit DataPersisterDecorator(std::shared_ptr<IDataPersister> actualPersister);

    bool CanPersist(const std::type_info& type) const override { return actualPersister_->CanPersist(type); }
    std::any Get(const std::type_info& type) override { return actualPersister_->Get(type); }
    void Update(const std::type_info& type, const std::any& newValue) override { actualPersister_->Update(type, newValue); }
    void Delete(const std::type_info& type) override { actualPersister_->Delete(type); }

    bool CanPersistOf(const PersistedType& type) const override { return actualPersister_->CanPersistOf(type); }
    std::any GetOf(const PersistedType& type) override { return actualPersister_->GetOf(type); }
    void UpdateOf(const PersistedType& type, const std::any& newValue) override {
        actualPersister_->UpdateOf(type, newValue);
    }
    void DeleteOf(const PersistedType& type) override { actualPersister_->DeleteOf(type); }

protected:
    IDataPersister& Actual() const { return *actualPersister_; }

private:
    std::shared_ptr<IDataPersister> actualPersister_;
};

class DataPersisterWithCachedValue final : public DataPersisterDecorator {
public:
    using DataPersisterDecorator::DataPersisterDecorator;
    using IDataPersister::Delete;
    using IDataPersister::Get;
    using IDataPersister::Update;

    std::any Get(const std::type_info& type) override;
    void Update(const std::type_info& type, const std::any& newValue) override;
    void Delete(const std::type_info& type) override;
    std::any GetOf(const PersistedType& type) override;
    void UpdateOf(const PersistedType& type, const std::any& newValue) override;
    void DeleteOf(const PersistedType& type) override;

    template <typename T>
    void InvalidateCachedValue() {
        InvalidateCachedValue(typeid(T));
    }
    void InvalidateCachedValue(const std::type_info& type) { cache_.erase(type); }
    void InvalidateAllCachedValues() { cache_.clear(); }

private:
    std::unordered_map<std::type_index, std::any> cache_;
};

class DataPersisterWithDefaultValues final : public DataPersisterDecorator {
public:
    using DataPersisterDecorator::DataPersisterDecorator;
    using IDataPersister::Get;

    // A second factory for the same T is a DuplicateKeyException.
    template <typename T>
    void AddDefault(std::function<T()> factory) {
        AddDefaultFactory(PersistedType::Of<T>(), [factory = std::move(factory)] { return std::any(factory()); });
    }
    template <typename T>
    T CreateDefault() {
        return CastPersisted<T>(CreateDefaultOf(PersistedType::Of<T>()));
    }
    // The factory's value, else a new instance; NotSupportedException for a type that
    // was never described (see PersistedType).
    std::any CreateDefault(const std::type_info& type);

    std::any Get(const std::type_info& type) override;
    std::any GetOf(const PersistedType& type) override;

private:
    void AddDefaultFactory(const PersistedType& type, std::function<std::any()> factory);
    std::any CreateDefaultOf(const PersistedType& type);

    std::unordered_map<std::type_index, std::function<std::any()>> defaultValuesFactory_;
};

// The persister wrapped in a cache.
std::shared_ptr<DataPersisterWithCachedValue> WithCaching(std::shared_ptr<IDataPersister> persister);
// The persister itself when it already gives defaults, else wrapped in a new
// DataPersisterWithDefaultValues.
std::shared_ptr<DataPersisterWithDefaultValues> WithDefaultsPreInstantiated(std::shared_ptr<IDataPersister> persister);
// The same, with T's factory registered on it.
template <typename T>
std::shared_ptr<DataPersisterWithDefaultValues> WithDefault(std::shared_ptr<IDataPersister> persister,
                                                            std::function<T()> factory) {
    std::shared_ptr<DataPersisterWithDefaultValues> withDefaults = WithDefaultsPreInstantiated(std::move(persister));
    withDefaults->AddDefault<T>(std::move(factory));
    return withDefaults;
}

}  // namespace Vesk::Shared::Common::PersistedData
