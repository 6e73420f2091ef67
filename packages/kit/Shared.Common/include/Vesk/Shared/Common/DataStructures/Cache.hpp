#pragma once
// A memo cache: a missing value is computed once with the function given at
// construction and kept. Get (and operator[]) compute; TryGetValue and ContainsKey never
// do. A computed "none" (an empty pointer or optional) is stored like any other value,
// so the function is not called again for that key.
//
// Single-threaded: nothing here locks; one cache must not be used from two threads at
// once.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/DataStructures/IDictionary.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"

namespace Vesk::Shared::Common {

template <typename TKey, typename TValue>
class Cache {
public:
    using CachingFunction = std::function<TValue(const TKey&)>;

    Cache(const int initialCapacity, CachingFunction cachingFunction)
        : Cache(std::move(cachingFunction), std::make_unique<HashDictionary<TKey, TValue>>(initialCapacity)) {}
    explicit Cache(CachingFunction cachingFunction)
        : Cache(std::move(cachingFunction), std::make_unique<HashDictionary<TKey, TValue>>()) {}
    virtual ~Cache() = default;

    // The stored value, or the function's value for the key, stored first. An error of
    // the function reaches the caller and nothing is stored.
    TValue Get(const TKey& key) {
        if (const TValue* const stored = values_->Find(key)) {
            return *stored;
        }
        TValue value = cachingFunction_(key);
        values_->Add(key, value);
        return value;
    }
    TValue operator[](const TKey& key) { return Get(key); }

    bool TryGetValue(const TKey& key, TValue& value) { return values_->TryGetValue(key, value); }
    bool ContainsKey(const TKey& key) const { return values_->ContainsKey(key); }
    int Count() const { return values_->Count(); }
    std::vector<TKey> Keys() const { return values_->Keys(); }
    std::vector<TValue> Values() const { return values_->Values(); }
    void ForEach(const std::function<void(const TKey&, const TValue&)>& visit) const { values_->ForEach(visit); }

protected:
    Cache(CachingFunction cachingFunction, std::unique_ptr<IDictionary<TKey, TValue>> dictionary)
        : values_(Guard::Against.Null(std::move(dictionary), "dictionary")),
          cachingFunction_(std::move(cachingFunction)) {}

private:
    std::unique_ptr<IDictionary<TKey, TValue>> values_;
    CachingFunction cachingFunction_;
};

}  // namespace Vesk::Shared::Common
