#pragma once
// The blackboard values of states and of a tree's context: named values (a single
// object, a list or a keyed dictionary) and values keyed by type. Lists and dictionaries
// are shared objects, so what a reader gets stays the live collection.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Vesk::Stageflow {

using DynamicDataList = std::vector<std::any>;
using DynamicDataKeyed = std::map<std::string, std::any>;
using DynamicDataListPtr = std::shared_ptr<DynamicDataList>;
using DynamicDataKeyedPtr = std::shared_ptr<DynamicDataKeyed>;

// The list held, or nullptr when the value is not a list.
DynamicDataListPtr AsDynamicList(const std::any& value);
// The dictionary held, or nullptr when the value is not a dictionary.
DynamicDataKeyedPtr AsDynamicKeyed(const std::any& value);

// One scope's values, with the list and dictionary rules of the add operations.
class DynamicDataStore {
public:
    bool HasNamed(const std::string& name) const { return named_.find(name) != named_.end(); }
    bool HasTyped(const std::type_index type) const { return typed_.find(type) != typed_.end(); }

    // The value under the name; nullptr when the name is absent (a present none is an empty any).
    const std::any* FindNamed(const std::string& name) const;
    const std::any* FindTyped(std::type_index type) const;

    void SetNamed(const std::string& name, std::any value) { named_[name] = std::move(value); }
    void SetTyped(const std::type_index type, std::any value) { typed_[type] = std::move(value); }

    // Absent: a new list. Not a list (also none): a new list whose first element is the
    // value held. Then the value is appended.
    void AddToList(const std::string& name, std::any value);
    // A dictionary held: the key is set in it. Otherwise a new dictionary replaces what
    // was there, and the key is set in it.
    void AddKeyed(const std::string& name, const std::string& key, std::any value);

    void ClearNamed() { named_.clear(); }

private:
    std::unordered_map<std::string, std::any> named_;
    std::unordered_map<std::type_index, std::any> typed_;
};

}  // namespace Vesk::Stageflow
