#pragma once
// Reading number fields of configuration assets: nlohmann's own conversion casts a value
// the field cannot hold (1e300 into an int is undefined; 4294967297 wraps to 1), so every
// number field of an asset reads through NumberField.
#include <Runtime/ReaderLimits.hpp>

#include <nlohmann/json.hpp>

namespace Vesk::EnvironmentConfigurator::Core {

// The member key as T, or current when absent. A value T cannot hold exactly throws
// Runtime::FormatException naming the member.
template <typename T>
T NumberField(const nlohmann::json& fields, const char* key, const T current) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return current;
    }
    return Runtime::ReadJsonNumber<T>(*found, key);
}

}  // namespace Vesk::EnvironmentConfigurator::Core
