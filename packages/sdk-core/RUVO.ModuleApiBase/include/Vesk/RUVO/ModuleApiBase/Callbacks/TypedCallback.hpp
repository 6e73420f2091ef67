#pragma once
// A caller's typed callback as the ActionMultiParams a handler keeps: the boxed arguments
// are unboxed in parameter order. An empty callback is touched only when its answer comes,
// and then throws NullReferenceException inside the dispatched action, so it takes the
// callback-exception path like any other failing callback.
#include <any>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/ActionMultiParams.hpp"

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

namespace Detail {

template <typename... Args>
void Unbox(const std::function<void(Args...)>& callback, [[maybe_unused]] const std::vector<std::any>& arguments) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        callback(std::any_cast<std::decay_t<Args>>(arguments.at(I))...);
    }(std::index_sequence_for<Args...>{});
}

}  // namespace Detail

template <typename... Args>
ActionMultiParams Boxed(std::function<void(Args...)> callback) {
    return [callback = std::move(callback)](const std::vector<std::any>& arguments) {
        if (!callback) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        Detail::Unbox(callback, arguments);
    };
}

// The same for a callback the caller may leave empty (a task's deleter, a listener): an
// empty one is skipped when its answer comes.
template <typename... Args>
ActionMultiParams BoxedOptional(std::function<void(Args...)> callback) {
    return [callback = std::move(callback)](const std::vector<std::any>& arguments) {
        if (callback) {
            Detail::Unbox(callback, arguments);
        }
    };
}

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
