/*
 * Indexes a schema's nested settings by type and hands them out on request. Construction takes the
 * fields first and then the properties, so a null entry or a clash fails there rather than at
 * lookup.
 */
#include "Vesk/Shared/Common/SettingsProvider/SchemaSettingsProvider.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::Shared::Common::SettingsProviderNs {

SettingsCache::SettingsCache(const SettingsSchema& schema) : schemaName_(schema.ShortTypeName()) {
    for (const SettingsSchema::Nested& field : schema.Fields()) {
        Add(field);
    }
    for (const SettingsSchema::Nested& property : schema.Properties()) {
        Add(property);
    }
}

void SettingsCache::Add(const SettingsSchema::Nested& nested) {
    if (nested.isNull) {
        throw Runtime::NullReferenceException("Nested settings is null for " + schemaName_ + "." + nested.name + ".");
    }
    // One value is filed under each type it lists, so two members that share even one type
    // collide, whether they are fields or properties.
    for (const auto& [type, value] : nested.asTypes) {
        if (!nestedSettings_.try_emplace(*type, value).second) {
            throw Runtime::DuplicateKeyException("An item with the same key has already been added. Key: " +
                                                 RunTimeTypeName(*type));
        }
    }
}

const std::any& SettingsCache::Get(const std::type_info& type) const {
    const auto found = nestedSettings_.find(type);
    if (found == nestedSettings_.end()) {
        throw Runtime::ArgumentOutOfRangeException(
            "Cannot find fields of type" + RunTimeTypeName(type) + " in " + schemaName_, "T");
    }
    // The reference points into the map, so it must not outlive this cache.
    return found->second;
}

}  // namespace Vesk::Shared::Common::SettingsProviderNs
