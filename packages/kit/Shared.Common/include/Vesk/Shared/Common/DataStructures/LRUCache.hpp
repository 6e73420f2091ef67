#pragma once
// A memo cache over an LRUDictionary: Get and TryGetValue mark a present key as used,
// ContainsKey does not, and a computed value enters as the most recently used, pushing
// out the least recently used entry at the bound.
//
// Single-threaded, as LRUDictionary.
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/DataStructures/Cache.hpp"
#include "Vesk/Shared/Common/DataStructures/LRUDictionary.hpp"

namespace Vesk::Shared::Common {

template <typename TKey, typename TValue>
class LRUCache : public Cache<TKey, TValue> {
public:
    using typename Cache<TKey, TValue>::CachingFunction;

    LRUCache(const int maxCapacity, const int initialCapacity, CachingFunction cachingFunction)
        : Cache<TKey, TValue>(std::move(cachingFunction),
                              std::make_unique<LRUDictionary<TKey, TValue>>(maxCapacity, initialCapacity)) {}
    LRUCache(const int maxCapacity, CachingFunction cachingFunction)
        : Cache<TKey, TValue>(std::move(cachingFunction), std::make_unique<LRUDictionary<TKey, TValue>>(maxCapacity)) {}
};

}  // namespace Vesk::Shared::Common
