#pragma once
// A dictionary of bounded size that drops its least recently used entry when a new key
// arrives at the bound.
//
//   LRUDictionary<std::string, int> recent(2);
//   recent.Add("a", 1); recent.Add("b", 2);
//   recent.Item("a");          // a is now the most recently used
//   recent.Add("c", 3);        // drops b; enumeration yields c, a
//
// Marking a key as used: Item, TryGetValue and every Add (of a present key too).
// ContainsKey, Contains, Keys, Values, Count and enumeration leave the order alone.
//
// Single-threaded: nothing here locks, and even reads change the order of use, so one
// dictionary must never be used from two threads at once. Every change of the order
// (reads included) counts as a modification: an enumeration that sees one fails at its
// next step with InvalidOperationException instead of walking a reordered list.
#include <Runtime/Exceptions.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/DataStructures/IDictionary.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Utilities/ValueText.hpp"

namespace Vesk::Shared::Common {

template <typename TKey, typename TValue>
class LRUDictionary final : public IDictionary<TKey, TValue> {
    using List = std::list<TKey>;

public:
    // A key's place in the order of use and its value.
    struct Entry {
        typename List::iterator Node;
        TValue Value;

        const TKey& Key() const { return *Node; }
        Entry WithValue(TValue newValue) const { return Entry{Node, std::move(newValue)}; }
    };

    // Walks the pairs most recently used first. Fails at its next step once the
    // dictionary changed (order of use included) after the walk began.
    class Enumerator {
    public:
        std::pair<const TKey&, const TValue&> operator*() const {
            owner_->CheckVersion(version_);
            return {*node_, owner_->dictionary_.find(*node_)->second.Value};
        }
        Enumerator& operator++() {
            owner_->CheckVersion(version_);
            ++node_;
            return *this;
        }
        bool operator==(const Enumerator& other) const { return node_ == other.node_; }

    private:
        friend class LRUDictionary;
        Enumerator(const LRUDictionary* owner, typename List::const_iterator node)
            : owner_(owner), node_(node), version_(owner->version_) {}

        const LRUDictionary* owner_;
        typename List::const_iterator node_;
        std::uint64_t version_;
    };

    // A bound below 1 leaves room for nothing and is refused.
    explicit LRUDictionary(const int maxCapacity) : LRUDictionary(maxCapacity, Map()) {}
    LRUDictionary(const int maxCapacity, const int initialCapacity)
        : LRUDictionary(maxCapacity, SizedMap(initialCapacity)) {}

    // The value of a present key (marking it as used); KeyNotFoundException otherwise.
    const TValue& Item(const TKey& key) {
        const auto found = dictionary_.find(key);
        if (found == dictionary_.end()) {
            throw Runtime::KeyNotFoundException("Key not found: " + Detail::ValueText(key));
        }
        MoveToFront(found->second.Node);
        return found->second.Value;
    }
    // Exactly Add: inserts or replaces.
    void SetItem(const TKey& key, TValue value) { Add(key, std::move(value)); }

    // Inserts the key as the most recently used, dropping the least recently used entry
    // when a new key arrives at the bound; a present key gets the new value.
    void Add(const TKey& key, TValue value) override {
        const auto found = dictionary_.find(key);
        if (found != dictionary_.end()) {
            MoveToFront(found->second.Node);
            found->second = found->second.WithValue(std::move(value));
            return;
        }
        if (static_cast<int>(dictionary_.size()) >= maxCapacity_) {
            dictionary_.erase(list_.back());
            list_.pop_back();
        }
        list_.push_front(key);
        dictionary_.emplace(key, Entry{list_.begin(), std::move(value)});
        ++version_;
    }
    void Add(const std::pair<TKey, TValue>& pair) { Add(pair.first, pair.second); }

    bool TryGetValue(const TKey& key, TValue& value) override {
        const auto found = dictionary_.find(key);
        if (found == dictionary_.end()) {
            value = TValue{};
            return false;
        }
        MoveToFront(found->second.Node);
        value = found->second.Value;
        return true;
    }

    const TValue* Find(const TKey& key) override {
        const auto found = dictionary_.find(key);
        if (found == dictionary_.end()) {
            return nullptr;
        }
        MoveToFront(found->second.Node);
        return &found->second.Value;
    }

    bool ContainsKey(const TKey& key) const override { return dictionary_.find(key) != dictionary_.end(); }
    // Whether the pair's key is present; the value is not compared.
    bool Contains(const std::pair<TKey, TValue>& pair) const { return ContainsKey(pair.first); }

    bool Remove(const TKey& key) override {
        const auto found = dictionary_.find(key);
        if (found == dictionary_.end()) {
            return false;
        }
        list_.erase(found->second.Node);
        dictionary_.erase(found);
        ++version_;
        return true;
    }
    // Removes the pair's key whatever its value.
    bool Remove(const std::pair<TKey, TValue>& pair) { return Remove(pair.first); }

    int Count() const override { return static_cast<int>(dictionary_.size()); }
    bool IsReadOnly() const noexcept { return false; }

    void Clear() override {
        dictionary_.clear();
        list_.clear();
        ++version_;
    }

    // Not offered by this dictionary.
    [[noreturn]] void CopyTo(std::vector<std::pair<TKey, TValue>>& /*array*/, int /*arrayIndex*/) const {
        throw Runtime::NotImplementedException("The method or operation is not implemented.");
    }

    // A copy of the keys in the hash map's order, not in the order of use.
    std::vector<TKey> Keys() const override {
        std::vector<TKey> keys;
        keys.reserve(dictionary_.size());
        for (const auto& [key, entry] : dictionary_) {
            keys.push_back(key);
        }
        return keys;
    }
    // A copy of the values, most recently used first.
    std::vector<TValue> Values() const override {
        std::vector<TValue> values;
        values.reserve(dictionary_.size());
        for (const TKey& key : list_) {
            values.push_back(dictionary_.find(key)->second.Value);
        }
        return values;
    }

    Enumerator begin() const { return Enumerator(this, list_.cbegin()); }
    Enumerator end() const { return Enumerator(this, list_.cend()); }

    void ForEach(const std::function<void(const TKey&, const TValue&)>& visit) const override {
        for (const auto& [key, value] : *this) {
            visit(key, value);
        }
    }

private:
    using Map = std::unordered_map<TKey, Entry>;

    static Map SizedMap(const int initialCapacity) {
        Map map;
        map.reserve(static_cast<std::size_t>(Guard::Against.Negative(initialCapacity, "initialCapacity")));
        return map;
    }

    LRUDictionary(const int maxCapacity, Map dictionary)
        : maxCapacity_(Guard::Against.NegativeOrZero(maxCapacity, "maxCapacity")), dictionary_(std::move(dictionary)) {}

    void MoveToFront(const typename List::iterator node) {
        list_.splice(list_.begin(), list_, node);
        ++version_;
    }

    void CheckVersion(const std::uint64_t version) const {
        if (version != version_) {
            throw Runtime::InvalidOperationException("Collection was modified; enumeration operation may not execute.");
        }
    }

    int maxCapacity_;
    Map dictionary_;
    List list_;
    // Bumped by every change of contents or order; enumerators compare against it.
    std::uint64_t version_ = 0;
};

}  // namespace Vesk::Shared::Common
