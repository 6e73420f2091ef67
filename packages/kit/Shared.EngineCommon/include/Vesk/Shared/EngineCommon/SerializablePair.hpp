/*
 * Keeps two independently typed values in public fields; the getters return references into the
 * pair, so they see later writes.
 */
#pragma once
#include <utility>

namespace Vesk::Shared::EngineCommon {

template <typename TKey, typename TValue>
class SerializablePair {
public:
    SerializablePair() = default;
    SerializablePair(TKey k, TValue v) : key(std::move(k)), value(std::move(v)) {}

    const TKey& Key() const noexcept { return key; }
    void SetKey(TKey k) { key = std::move(k); }
    const TValue& Value() const noexcept { return value; }
    void SetValue(TValue v) { value = std::move(v); }

    // The braces value-initialise both fields, so a default-made pair of ints holds 0 and 0.
    TKey key{};
    TValue value{};
};

}  // namespace Vesk::Shared::EngineCommon
