#pragma once
// The dictionary surface the kit's caches store their values in: Cache works over any
// implementation, HashDictionary is the plain one and LRUDictionary the bounded one.
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vesk::Shared::Common {

template <typename TKey, typename TValue>
class IDictionary {
public:
    virtual ~IDictionary() = default;

    // Inserts the pair, or replaces the value of a present key.
    virtual void Add(const TKey& key, TValue value) = 0;
    // True and the value when present; false and TValue{} otherwise.
    virtual bool TryGetValue(const TKey& key, TValue& value) = 0;
    // The stored value, read as TryGetValue reads it (an LRU store marks the key as
    // used); nullptr when absent. Valid until the dictionary next changes.
    virtual const TValue* Find(const TKey& key) = 0;
    virtual bool ContainsKey(const TKey& key) const = 0;
    virtual bool Remove(const TKey& key) = 0;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual std::vector<TKey> Keys() const = 0;
    virtual std::vector<TValue> Values() const = 0;
    // Visits every pair in the dictionary's own order.
    virtual void ForEach(const std::function<void(const TKey&, const TValue&)>& visit) const = 0;
};

// IDictionary over a hash map; pairs in the map's order.
template <typename TKey, typename TValue>
class HashDictionary final : public IDictionary<TKey, TValue> {
public:
    HashDictionary() = default;
    explicit HashDictionary(const int initialCapacity) { map_.reserve(static_cast<std::size_t>(initialCapacity)); }

    void Add(const TKey& key, TValue value) override { map_.insert_or_assign(key, std::move(value)); }
    bool TryGetValue(const TKey& key, TValue& value) override {
        const auto found = map_.find(key);
        if (found == map_.end()) {
            value = TValue{};
            return false;
        }
        value = found->second;
        return true;
    }
    const TValue* Find(const TKey& key) override {
        const auto found = map_.find(key);
        return found == map_.end() ? nullptr : &found->second;
    }
    bool ContainsKey(const TKey& key) const override { return map_.find(key) != map_.end(); }
    bool Remove(const TKey& key) override { return map_.erase(key) > 0; }
    int Count() const override { return static_cast<int>(map_.size()); }
    void Clear() override { map_.clear(); }
    std::vector<TKey> Keys() const override {
        std::vector<TKey> keys;
        keys.reserve(map_.size());
        for (const auto& [key, value] : map_) {
            keys.push_back(key);
        }
        return keys;
    }
    std::vector<TValue> Values() const override {
        std::vector<TValue> values;
        values.reserve(map_.size());
        for (const auto& [key, value] : map_) {
            values.push_back(value);
        }
        return values;
    }
    void ForEach(const std::function<void(const TKey&, const TValue&)>& visit) const override {
        for (const auto& [key, value] : map_) {
            visit(key, value);
        }
    }

private:
    std::unordered_map<TKey, TValue> map_;
};

}  // namespace Vesk::Shared::Common
