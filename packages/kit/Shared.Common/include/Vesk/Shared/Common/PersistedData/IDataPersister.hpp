#pragma once
// A store that keeps at most one value per type, read, replaced and deleted by type.
//
//   auto persister = WithDefault<int>(std::make_shared<InMemoryDataPersister>(), [] { return 7; });
//   persister->Update<int>(3);
//   int stored = persister->Get<int>();
//
// The generic forms take T as the type and return T (none reads as T's default); the
// non-generic forms take a type and return the value as an std::any (empty is none).
// Each class says where the two differ. Errors of the store, the file system or the
// serializer reach the caller.
#include <any>
#include <typeinfo>

#include "Vesk/Shared/Common/PersistedData/PersistedType.hpp"

namespace Vesk::Shared::Common {

class IDataPersister {
public:
    virtual ~IDataPersister() = default;

    virtual bool CanPersist(const std::type_info& type) const = 0;
    template <typename T>
    bool CanPersist() const {
        return CanPersistOf(PersistedType::Of<T>());
    }

    template <typename T>
    T Get() {
        return CastPersisted<T>(GetOf(PersistedType::Of<T>()));
    }
    virtual std::any Get(const std::type_info& type) = 0;

    template <typename T>
    void Update(const T& newValue) {
        UpdateOf(PersistedType::Of<T>(), std::any(newValue));
    }
    virtual void Update(const std::type_info& type, const std::any& newValue) = 0;

    template <typename T>
    void Delete() {
        DeleteOf(PersistedType::Of<T>());
    }
    virtual void Delete(const std::type_info& type) = 0;

    // The generic forms, given the type's description; decorators forward them.
    virtual bool CanPersistOf(const PersistedType& type) const { return CanPersist(*type.type); }
    virtual std::any GetOf(const PersistedType& type) = 0;
    virtual void UpdateOf(const PersistedType& type, const std::any& newValue) = 0;
    virtual void DeleteOf(const PersistedType& type) { Delete(*type.type); }
};

}  // namespace Vesk::Shared::Common
