#pragma once
// Settings and resources by type. Values travel as std::any holding exactly T (T may
// be a shared pointer, an engine handle or a plain value); another type is an
// InvalidCastException.
#include <Runtime/Exceptions.hpp>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Vesk/Shared/Common/Async/Async.hpp"
#include "Vesk/Shared/Common/Async/AsyncExtensionsThen.hpp"

namespace Vesk::Shared::Common {

namespace Detail {

// Types that can be none: pointers, shared pointers and optionals.
template <typename T>
struct CanBeNone : std::is_pointer<T> {};
template <typename T>
struct CanBeNone<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct CanBeNone<std::optional<T>> : std::true_type {};

template <typename T>
T AnyAs(const std::any& value) {
    const T* const typed = std::any_cast<T>(&value);
    if (typed == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return *typed;
}

}  // namespace Detail

class ISettingsProvider {
public:
    virtual ~ISettingsProvider() = default;

    // A provider that answers nothing gives none for a type that can be none (an empty
    // pointer or optional); for a plain value that is an invalid cast.
    template <typename T>
    T GetSettings() {
        const std::any value = GetSettingsOfType(typeid(T));
        if constexpr (Detail::CanBeNone<T>::value) {
            if (!value.has_value()) {
                return T{};
            }
        }
        return Detail::AnyAs<T>(value);
    }

    virtual std::any GetSettingsOfType(const std::type_info& type) = 0;
};

class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;

    template <typename T>
    T Load(const std::string& fullPath) {
        return Detail::AnyAs<T>(LoadOfType(typeid(T), fullPath));
    }
    template <typename T>
    std::shared_ptr<Async<T>> LoadAsync(const std::string& fullPath) {
        return ThenReturn(LoadOfTypeAsync(typeid(T), fullPath), [](const std::any& loaded) { return Detail::AnyAs<T>(loaded); });
    }

    virtual std::any LoadOfType(const std::type_info& type, const std::string& fullPath) = 0;
    virtual std::shared_ptr<IAsync<std::any>> LoadOfTypeAsync(const std::type_info& type, const std::string& fullPath) = 0;
};

}  // namespace Vesk::Shared::Common
