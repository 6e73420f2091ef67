#pragma once
// Values in memory. The first access to a type (Get or Update) makes its holder, which
// starts at the type's default: the zero value of a value type, none otherwise. Get(type)
// of a type the process has never described (no generic use, no Register) starts at none.
#include <typeindex>
#include <unordered_map>

#include "Vesk/Shared/Common/PersistedData/IDataPersister.hpp"

namespace Vesk::Shared::Common::PersistedData {

class InMemoryDataPersister final : public IDataPersister {
public:
    using IDataPersister::CanPersist;
    using IDataPersister::Delete;
    using IDataPersister::Get;
    using IDataPersister::Update;

    bool CanPersist(const std::type_info& /*type*/) const override { return true; }
    std::any Get(const std::type_info& type) override { return HolderFor(type).Value; }
    void Update(const std::type_info& type, const std::any& newValue) override { HolderFor(type).Value = newValue; }
    void Delete(const std::type_info& type) override { data_.erase(type); }

    std::any GetOf(const PersistedType& type) override { return Get(*type.type); }
    void UpdateOf(const PersistedType& type, const std::any& newValue) override { Update(*type.type, newValue); }

private:
    struct Holder {
        std::any Value;
    };

    Holder& HolderFor(const std::type_info& type);

    std::unordered_map<std::type_index, Holder> data_;
};

}  // namespace Vesk::Shared::Common::PersistedData
