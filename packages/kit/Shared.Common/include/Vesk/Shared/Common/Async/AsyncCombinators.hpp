#pragma once
// What the Then and FallbackTo combinators share: the guarded work step and the copy of
// a returned operation into the result.
#include <Runtime/Exceptions.hpp>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "Vesk/Shared/Common/Async/Async.hpp"

namespace Vesk::Shared::Common::Detail {

// The pointer type a factory returns, when it is a shared pointer to an operation.
template <typename R>
struct ReturnedOperation {
    static constexpr bool IsOperation = false;
};
template <AsyncOperation X>
struct ReturnedOperation<std::shared_ptr<X>> {
    static constexpr bool IsOperation = true;
    using Type = X;
    using ResultType = typename X::ResultType;
};

// The work step of a combinator: an error fails the (still unfinished) result with the
// error as its context and is raised again, to whoever finished the source.
template <typename Result, typename Work>
void Guarded(const std::shared_ptr<Result>& result, Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        if (result->State() == AsyncState::InProgress) {
            result->Fail(std::current_exception());
        }
        throw;
    }
}

// Finishes result as operation finishes (at once when it already has).
template <typename Result, typename Operation>
void CopyWhenFinished(const std::shared_ptr<Result>& result, const std::shared_ptr<Operation>& operation) {
    if (!operation) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    operation->AddStateChanged([result](IAsync<>& finished) {
        using ResultValue = typename Result::ResultType;
        if constexpr (std::is_void_v<ResultValue>) {
            result->FinishSameAs(finished);
        } else {
            result->FinishSameAs(dynamic_cast<const IAsync<ResultValue>&>(finished));
        }
    });
}

// Calls f with the source when it takes one, else without arguments.
template <typename TSource, typename F>
decltype(auto) CallWithSource(F& f, IAsync<>& source) {
    if constexpr (std::is_invocable_v<F&, TSource&>) {
        return f(dynamic_cast<TSource&>(source));
    } else {
        return f();
    }
}

template <typename TSource, typename F>
using ResultOfCall =
    std::conditional_t<std::is_invocable_v<F&, TSource&>, std::invoke_result<F&, TSource&>, std::invoke_result<F&>>;

}  // namespace Vesk::Shared::Common::Detail
