#pragma once
// Member lists and names of enumerations, built once per enumeration from its
// RUNTIME_ENUM_NAMES table and kept for the life of the process. Main thread only (no
// lock).
//
//   EnumCache::GetNames<LoggingLevel>()          // names sorted as texts
//   EnumCache::ToStringCached(LoggingLevel::Error)  // "Error", the same object each time
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Vesk/Shared/Common/Utilities/LinqExtensions.hpp"

namespace Vesk::Shared::Common {

class ISingleEnumCache {
public:
    virtual ~ISingleEnumCache() = default;
};

template <Runtime::RegisteredEnum T>
class SingleEnumCache final : public ISingleEnumCache {
public:
    SingleEnumCache() : EnumType(typeid(T)), Values(SortedValues()), Names(SortedNames()), ValuesToNames(NamesByValue()) {}

    const std::type_info& EnumType;
    // Every declared value in ascending order; a value declared under two names twice.
    const std::vector<T> Values;
    // Every declared name in ordinal text order (not in the order of Values).
    const std::vector<std::string> Names;
    // Each value's own text form; for a value declared twice, its first name.
    const std::unordered_map<T, std::string> ValuesToNames;

private:
    static std::vector<T> SortedValues() {
        std::vector<T> values;
        for (const Runtime::EnumEntry<T>& entry : Runtime::EnumTraits<T>::Entries()) {
            values.push_back(entry.value);
        }
        std::stable_sort(values.begin(), values.end());
        return values;
    }
    static std::vector<std::string> SortedNames() {
        std::vector<std::string> names;
        for (const Runtime::EnumEntry<T>& entry : Runtime::EnumTraits<T>::Entries()) {
            names.emplace_back(entry.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::unordered_map<T, std::string> NamesByValue() const {
        return LinqExtensions::ToDictionary(
            Values, [](const T value) { return value; }, [](const T value) { return Runtime::EnumName(value); });
    }
};

class EnumCache {
public:
    template <Runtime::RegisteredEnum T>
    static const std::vector<T>& GetValues() {
        return Get<T>().Values;
    }
    template <Runtime::RegisteredEnum T>
    static const std::vector<std::string>& GetNames() {
        return Get<T>().Names;
    }
    // The value's name; KeyNotFoundException for a value that is not declared (such as a
    // combination of flags).
    template <Runtime::RegisteredEnum T>
    static const std::string& ToStringCached(const T enumValue) {
        const auto& names = Get<T>().ValuesToNames;
        const auto found = names.find(enumValue);
        if (found == names.end()) {
            throw Runtime::KeyNotFoundException("The given key '" + Runtime::EnumNumber(enumValue) +
                                                "' was not present in the dictionary.");
        }
        return found->second;
    }

private:
    template <Runtime::RegisteredEnum T>
    static const SingleEnumCache<T>& Get() {
        auto& values = Values();
        auto found = values.find(std::type_index(typeid(T)));
        if (found == values.end()) {
            found = values.emplace(std::type_index(typeid(T)), std::make_unique<SingleEnumCache<T>>()).first;
        }
        return static_cast<const SingleEnumCache<T>&>(*found->second);
    }

    static std::unordered_map<std::type_index, std::unique_ptr<ISingleEnumCache>>& Values();
};

}  // namespace Vesk::Shared::Common
