/*
 * Finds the holder of a type, adding one on first use that starts with the type's zero value if
 * PersistedType has a description of it.
 */
#include "Vesk/Shared/Common/PersistedData/InMemoryDataPersister.hpp"

namespace Vesk::Shared::Common::PersistedData {

InMemoryDataPersister::Holder& InMemoryDataPersister::HolderFor(const std::type_info& type) {
    const auto [entry, added] = data_.try_emplace(type);
    if (added) {
        if (const PersistedType* const described = PersistedType::Find(type)) {
            entry->second.Value = described->makeZero();
        }
    }
    return entry->second;
}

}  // namespace Vesk::Shared::Common::PersistedData
