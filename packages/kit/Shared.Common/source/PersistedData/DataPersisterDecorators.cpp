/*
 * Wraps a data persister in layers that add behaviour and pass the rest on to the wrapped one. The
 * caching layer answers reads from memory after the first one and passes updates and deletes on;
 * the defaults layer makes a value when the wrapped persister has none. Both come in two forms, by
 * type_info and by PersistedType, and the caching layer keys both by the same type, so a value
 * read through one form is found through the other.
 */
#include "Vesk/Shared/Common/PersistedData/DataPersisterDecorators.hpp"

namespace Vesk::Shared::Common::PersistedData {

DataPersisterDecorator::DataPersisterDecorator(std::shared_ptr<IDataPersister> actualPersister)
    : actualPersister_(std::move(actualPersister)) {
    // The member is tested, not the parameter, which has already been moved from and is null by
    // now.
    if (!actualPersister_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "actualPersister");
    }
}

std::any DataPersisterWithCachedValue::Get(const std::type_info& type) {
    if (const auto cached = cache_.find(type); cached != cache_.end()) {
        return cached->second;
    }
    std::any value = Actual().Get(type);
    // Whatever the wrapped persister answers is cached, an empty value included, so a type with
    // nothing stored is not asked for again until it is updated or deleted here.
    cache_[type] = value;
    return value;
}

std::any DataPersisterWithCachedValue::GetOf(const PersistedType& type) {
    if (const auto cached = cache_.find(*type.type); cached != cache_.end()) {
        return cached->second;
    }
    std::any value = Actual().GetOf(type);
    cache_[*type.type] = value;
    return value;
}

void DataPersisterWithCachedValue::Update(const std::type_info& type, const std::any& newValue) {
    cache_[type] = newValue;
    Actual().Update(type, newValue);
}

void DataPersisterWithCachedValue::UpdateOf(const PersistedType& type, const std::any& newValue) {
    cache_[*type.type] = newValue;
    Actual().UpdateOf(type, newValue);
}

void DataPersisterWithCachedValue::Delete(const std::type_info& type) {
    // The wrapped persister goes first: if it throws, the cached value is kept.
    Actual().Delete(type);
    cache_.erase(type);
}

void DataPersisterWithCachedValue::DeleteOf(const PersistedType& type) {
    Actual().DeleteOf(type);
    cache_.erase(*type.type);
}

void DataPersisterWithDefaultValues::AddDefaultFactory(const PersistedType& type, std::function<std::any()> factory) {
    // try_emplace leaves an existing factory alone and reports that nothing was added, so the
    // first factory stays in force when a second one is refused.
    if (!defaultValuesFactory_.try_emplace(*type.type, std::move(factory)).second) {
        throw Runtime::DuplicateKeyException("An item with the same key has already been added. Key: " + type.name);
    }
}

// A registered factory takes precedence over the type's own makeNew, which may be unset.
std::any DataPersisterWithDefaultValues::CreateDefaultOf(const PersistedType& type) {
    if (const auto factory = defaultValuesFactory_.find(*type.type); factory != defaultValuesFactory_.end()) {
        return factory->second();
    }
    if (!type.makeNew) {
        throw Runtime::NotSupportedException("The type " + type.name + " has no parameterless constructor.");
    }
    return type.makeNew();
}

std::any DataPersisterWithDefaultValues::CreateDefault(const std::type_info& type) {
    // Looked up before the type's description, so a type with its own factory needs no registered
    // PersistedType.
    if (const auto factory = defaultValuesFactory_.find(type); factory != defaultValuesFactory_.end()) {
        return factory->second();
    }
    const PersistedType* const described = PersistedType::Find(type);
    if (described == nullptr) {
        throw Runtime::NotSupportedException(std::string("No default can be made for the type ") + type.name() + ".");
    }
    return CreateDefaultOf(*described);
}

std::any DataPersisterWithDefaultValues::GetOf(const PersistedType& type) {
    std::any stored = Actual().GetOf(type);
    // isDefault decides here, so a stored value it accepts is replaced as well; Get has no
    // description at hand and replaces only an empty any. The value made is returned but not
    // written back to the wrapped persister.
    if (type.isDefault(stored)) {
        return CreateDefaultOf(type);
    }
    return stored;
}

std::any DataPersisterWithDefaultValues::Get(const std::type_info& type) {
    std::any stored = Actual().Get(type);
    if (!stored.has_value()) {
        return CreateDefault(type);
    }
    return stored;
}

std::shared_ptr<DataPersisterWithCachedValue> WithCaching(std::shared_ptr<IDataPersister> persister) {
    return std::make_shared<DataPersisterWithCachedValue>(std::move(persister));
}

std::shared_ptr<DataPersisterWithDefaultValues> WithDefaultsPreInstantiated(std::shared_ptr<IDataPersister> persister) {
    // Only the outermost layer is examined: a defaults layer hidden beneath a caching one is not
    // found, and a second one is put on top.
    if (auto already = std::dynamic_pointer_cast<DataPersisterWithDefaultValues>(persister)) {
        return already;
    }
    return std::make_shared<DataPersisterWithDefaultValues>(std::move(persister));
}

}  // namespace Vesk::Shared::Common::PersistedData
