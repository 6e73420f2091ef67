#pragma once
// A dictionary that saves as two parallel lists, keys and values. Lookups use the hash
// map; the before-serialization hook copies new entries into the lists and the
// after-deserialization hook rebuilds the map from them (first occurrence of a key
// wins, missing values pad with the default, extra values stay unused).
//
// JSON form (what assets hold): {"keys":[{"value":K},...],"values":[{"value":V},...]}.
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Mirel/SavedValue.hpp"

namespace Mirel {

template <typename TKey, typename TValue>
class GenericDictionary {
public:
    struct KeyValue {
        TKey value{};
    };
    struct ValueValue {
        TValue value{};
    };
    using Map = std::unordered_map<TKey, TValue>;
    using Pair = std::pair<TKey, TValue>;

    // Saved by the engine; entry i of both lists forms one pair.
    std::vector<KeyValue> keys;
    std::vector<ValueValue> values;

    GenericDictionary() = default;

    // The key's value; an absent key throws KeyNotFoundException.
    const TValue& Item(const TKey& key) const {
        const auto found = dictionary.find(key);
        if (found == dictionary.end()) {
            throw Runtime::KeyNotFoundException("The given key '" + Runtime::ToText(key) +
                                                "' was not present in the dictionary.");
        }
        return found->second;
    }

    // Adds or replaces, then rebuilds both lists as an exact copy of the map.
    void SetItem(const TKey& key, TValue value) {
        dictionary[key] = std::move(value);
        keys.clear();
        values.clear();
        for (const auto& [k, v] : dictionary) {
            keys.push_back(KeyValue{k});
        }
        for (const auto& [k, v] : dictionary) {
            values.push_back(ValueValue{v});
        }
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> result;
        for (const auto& [k, v] : dictionary) {
            result.push_back(k);
        }
        return result;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> result;
        for (const auto& [k, v] : dictionary) {
            result.push_back(v);
        }
        return result;
    }

    bool ContainsKey(const TKey& key) const { return dictionary.find(key) != dictionary.end(); }

    // To the map only; the lists receive it at the next before-serialization hook.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) {
            throw Runtime::DuplicateKeyException("An item with the same key has already been added. Key: " +
                                                 Runtime::ToText(key));
        }
        dictionary.emplace(key, std::move(value));
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    // Removes the key from the map and its last occurrence from the lists.
    bool Remove(const TKey& key) {
        if (dictionary.erase(key) == 0) {
            return false;
        }
        for (std::size_t i = keys.size(); i-- > 0;) {
            if (keys[i].value == key) {
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
                if (i < values.size()) {
                    values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            }
        }
        return true;
    }

    bool Remove(const Pair& pair) {
        if (!Contains(pair)) {
            return false;
        }
        return Remove(pair.first);
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const auto found = dictionary.find(key);
        if (found == dictionary.end()) {
            value = TValue{};
            return false;
        }
        value = found->second;
        return true;
    }

    int Count() const noexcept { return static_cast<int>(dictionary.size()); }
    bool IsReadOnly() const noexcept { return isReadOnly; }
    void SetIsReadOnly(bool readOnly) noexcept { isReadOnly = readOnly; }

    void Clear() {
        dictionary.clear();
        keys.clear();
        values.clear();
    }

    bool Contains(const Pair& pair) const {
        const auto found = dictionary.find(pair.first);
        return found != dictionary.end() && found->second == pair.second;
    }

    void CopyTo(std::vector<Pair>* array, int arrayIndex) const {
        if (array == nullptr) {
            throw Runtime::ArgumentNullException("The array cannot be null.", "array");
        }
        if (arrayIndex < 0) {
            throw Runtime::ArgumentOutOfRangeException("The starting array index cannot be negative.", "arrayIndex");
        }
        if (static_cast<long long>(array->size()) - arrayIndex < Count()) {
            throw Runtime::ArgumentException("The destination array has fewer elements than the collection.");
        }
        std::size_t at = static_cast<std::size_t>(arrayIndex);
        for (const auto& [k, v] : dictionary) {
            (*array)[at++] = Pair(k, v);
        }
    }

    auto begin() const { return dictionary.begin(); }
    auto end() const { return dictionary.end(); }

    // Appends every map entry whose key the lists do not hold yet; removes nothing.
    void OnBeforeSerialize() {
        for (const auto& [k, v] : dictionary) {
            bool listed = false;
            for (const KeyValue& saved : keys) {
                if (saved.value == k) {
                    listed = true;
                    break;
                }
            }
            if (!listed) {
                keys.push_back(KeyValue{k});
                values.push_back(ValueValue{v});
            }
        }
    }

    // Rebuilds the map from the lists.
    void OnAfterDeserialize() {
        dictionary = Map(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            while (values.size() <= i) {
                values.push_back(ValueValue{});
            }
            if (dictionary.find(keys[i].value) == dictionary.end()) {
                dictionary.emplace(keys[i].value, values[i].value);
            }
        }
    }

private:
    Map dictionary;
    bool isReadOnly = false;
};

// Reads the saved form and runs the after-deserialization hook.
template <typename TKey, typename TValue>
void from_json(const nlohmann::json& json, GenericDictionary<TKey, TValue>& dictionary) {
    dictionary.keys.clear();
    dictionary.values.clear();
    if (const auto found = json.find("keys"); found != json.end()) {
        for (const auto& entry : *found) {
            dictionary.keys.push_back({Detail::ReadSaved<TKey>(entry.at("value"))});
        }
    }
    if (const auto found = json.find("values"); found != json.end()) {
        for (const auto& entry : *found) {
            dictionary.values.push_back({Detail::ReadSaved<TValue>(entry.at("value"))});
        }
    }
    dictionary.OnAfterDeserialize();
}

// Writes the saved form after the before-serialization hook has run on a copy.
template <typename TKey, typename TValue>
void to_json(nlohmann::json& json, const GenericDictionary<TKey, TValue>& dictionary) {
    GenericDictionary<TKey, TValue> saved = dictionary;
    saved.OnBeforeSerialize();
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& entry : saved.keys) {
        keys.push_back({{"value", Detail::WriteSaved(entry.value)}});
    }
    nlohmann::json values = nlohmann::json::array();
    for (const auto& entry : saved.values) {
        values.push_back({{"value", Detail::WriteSaved(entry.value)}});
    }
    json = {{"keys", std::move(keys)}, {"values", std::move(values)}};
}

}  // namespace Mirel
