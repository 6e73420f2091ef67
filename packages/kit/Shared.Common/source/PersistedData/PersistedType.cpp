/*
 * Keeps the process-wide table of type descriptions, guarded by one mutex, from which Register
 * hands out references and Find pointers.
 */
#include "Vesk/Shared/Common/PersistedData/PersistedType.hpp"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Vesk::Shared::Common {

namespace {

struct Registry {
    std::mutex lock;
    // Node-based, so references handed out stay valid as types are added.
    std::unordered_map<std::type_index, PersistedType> types;
};

// Made on first use, so types can be registered from static initializers in any order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// The first description of a type wins: a later one is dropped and the existing entry returned.
const PersistedType& PersistedType::Register(PersistedType described) {
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    const std::type_index key(*described.type);
    return registry.types.try_emplace(key, std::move(described)).first->second;
}

const PersistedType* PersistedType::Find(const std::type_info& type) {
    Registry& registry = TheRegistry();
    const std::lock_guard guard(registry.lock);
    const auto found = registry.types.find(type);
    return found == registry.types.end() ? nullptr : &found->second;
}

}  // namespace Vesk::Shared::Common
