#pragma once
// TagTable<V>: the game's dictionaries keyed by piece kind (level pieces, model, sound
// and picture collections). Enumeration is in insertion order, which the spawn order of
// a level relies on; Add stores a pair only when the kind is absent, the indexer throws
// for an absent kind. A few dozen entries at most, so a vector is the right store.
#include <cstddef>
#include <utility>
#include <vector>

#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

template <typename V>
class TagTable {
public:
    using Entry = std::pair<Tag, V>;

    // Stores the pair when the kind is absent; false (nothing changed) when present.
    bool Add(const Tag key, V value) {
        if (ContainsKey(key)) {
            return false;
        }
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Adds or replaces.
    void Set(const Tag key, V value) {
        if (V* const found = Find(key)) {
            *found = std::move(value);
        } else {
            entries_.emplace_back(key, std::move(value));
        }
    }

    bool ContainsKey(const Tag key) const noexcept { return Find(key) != nullptr; }

    // The value stored for the kind; an absent kind throws KeyNotFoundException.
    const V& Item(const Tag key) const {
        const V* const found = Find(key);
        if (found == nullptr) {
            throw Runtime::KeyNotFoundException("The given key '" + TagName(key) + "' was not present in the dictionary.");
        }
        return *found;
    }
    const V& operator[](const Tag key) const { return Item(key); }

    bool TryGetValue(const Tag key, V& value) const {
        if (const V* const found = Find(key)) {
            value = *found;
            return true;
        }
        value = V{};
        return false;
    }
    const V* Find(const Tag key) const noexcept {
        for (const Entry& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    V* Find(const Tag key) noexcept { return const_cast<V*>(static_cast<const TagTable&>(*this).Find(key)); }

    void Clear() noexcept { entries_.clear(); }
    int Count() const noexcept { return static_cast<int>(entries_.size()); }
    bool Empty() const noexcept { return entries_.empty(); }

    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Pemble::Tiles
