#pragma once
// Equality by object identity: the one-buffer allocator keys its sections by the object
// itself, so two distinct records with equal contents are two keys. The hash comes from
// the address alone; a record's own value hash is never consulted.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::ModuleApiBase::Helpers {

class ObjectReferenceEqualityComparer {
public:
    static const ObjectReferenceEqualityComparer& Instance() noexcept {
        static const ObjectReferenceEqualityComparer instance;
        return instance;
    }

    bool Equals(const void* x, const void* y) const noexcept { return x == y; }
    std::int32_t GetHashCode(const void* obj) const noexcept {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(obj));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    }

    // As the hasher and key-equality of a standard map.
    std::size_t operator()(const void* obj) const noexcept { return std::hash<const void*>{}(obj); }
    bool operator()(const void* x, const void* y) const noexcept { return Equals(x, y); }
};

}  // namespace Vesk::RUVO::ModuleApiBase::Helpers
