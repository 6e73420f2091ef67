/*
 * Keeps named and typed values as std::any and grows some of them into shared lists or keyed maps.
 * Containers are stored as shared pointers inside the any, so a caller that fetched one earlier
 * sees what is added later.
 */
#include "Vesk/Stageflow/Core/DynamicData.hpp"

namespace Vesk::Stageflow {

// The pointer form of any_cast yields null for an empty value or another type, so a mismatch
// returns null here instead of throwing.
DynamicDataListPtr AsDynamicList(const std::any& value) {
    const DynamicDataListPtr* const list = std::any_cast<DynamicDataListPtr>(&value);
    return list != nullptr ? *list : nullptr;
}

DynamicDataKeyedPtr AsDynamicKeyed(const std::any& value) {
    const DynamicDataKeyedPtr* const keyed = std::any_cast<DynamicDataKeyedPtr>(&value);
    return keyed != nullptr ? *keyed : nullptr;
}

const std::any* DynamicDataStore::FindNamed(const std::string& name) const {
    const auto found = named_.find(name);
    return found == named_.end() ? nullptr : &found->second;
}

const std::any* DynamicDataStore::FindTyped(const std::type_index type) const {
    const auto found = typed_.find(type);
    return found == typed_.end() ? nullptr : &found->second;
}

// Adding 5 under a name that holds 3 leaves the list {3, 5}.
void DynamicDataStore::AddToList(const std::string& name, std::any value) {
    const auto found = named_.find(name);
    DynamicDataListPtr list;
    if (found == named_.end()) {
        list = std::make_shared<DynamicDataList>();
        named_[name] = list;
    } else if (!(list = AsDynamicList(found->second))) {
        // A single value (or none) becomes the first element of a new list.
        list = std::make_shared<DynamicDataList>();
        list->push_back(std::move(found->second));
        found->second = list;
    }
    list->push_back(std::move(value));
}

// A value that is not a keyed map is replaced by a new map. Adding the same key again overwrites
// its value.
void DynamicDataStore::AddKeyed(const std::string& name, const std::string& key, std::any value) {
    const auto found = named_.find(name);
    DynamicDataKeyedPtr keyed = found == named_.end() ? nullptr : AsDynamicKeyed(found->second);
    if (!keyed) {
        keyed = std::make_shared<DynamicDataKeyed>();
        named_[name] = keyed;
    }
    (*keyed)[key] = std::move(value);
}

}  // namespace Vesk::Stageflow
