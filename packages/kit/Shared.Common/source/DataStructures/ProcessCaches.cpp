// The process-wide memo caches: created on first use, never bounded, never cleared.
// The stored texts are held by shared pointers, so the reference handed out stays the
// same object for the life of the process.
#include <Runtime/Text.hpp>

#include <memory>
#include <string>
#include <unordered_map>

#include "Vesk/Shared/Common/DataStructures/Cache.hpp"
#include "Vesk/Shared/Common/DataStructures/CharToStringCache.hpp"
#include "Vesk/Shared/Common/DataStructures/EnumCache.hpp"
#include "Vesk/Shared/Common/DataStructures/LongToStringCache.hpp"
#include "Vesk/Shared/Common/DataStructures/OrderStringCache.hpp"
#include "Vesk/Shared/Common/DataStructures/ReflectionTypeCache.hpp"

namespace Vesk::Shared::Common {

namespace {

using SharedText = std::shared_ptr<const std::string>;

}  // namespace

const std::string& CharToStringCache::ToStringCached(const char32_t key) {
    static Cache<char32_t, SharedText> cache([](const char32_t character) {
        std::string text;
        Runtime::AppendUtf8(text, character);
        return std::make_shared<const std::string>(std::move(text));
    });
    return *cache.Get(key);
}

const std::string& LongToStringCache::ToStringCached(const std::int64_t key) {
    static Cache<std::int64_t, SharedText> cache(
        [](const std::int64_t number) { return std::make_shared<const std::string>(std::to_string(number)); });
    return *cache.Get(key);
}

const std::string& OrderStringCache::ToOrderString(const std::int64_t key) {
    static Cache<std::int64_t, SharedText> cache(
        [](const std::int64_t number) { return std::make_shared<const std::string>(std::to_string(number) + "."); });
    return *cache.Get(key);
}

CachedType& ReflectionTypeCache::GetCachedType(const std::type_info& type) {
    // Node-based map: entries never move, so references stay valid.
    static std::unordered_map<std::type_index, CachedType> cache;
    return cache.try_emplace(std::type_index(type), type).first->second;
}

std::unordered_map<std::type_index, std::unique_ptr<ISingleEnumCache>>& EnumCache::Values() {
    static std::unordered_map<std::type_index, std::unique_ptr<ISingleEnumCache>> values;
    return values;
}

}  // namespace Vesk::Shared::Common
