#pragma once
// Continuations on success. Each call returns a new result operation at once and
// registers one listener on the source; the work runs when the source finishes, inside
// its finishing call, or inside this call when the source has already finished (so the
// returned result may already be finished too).
//
//   Then(source, [] { ... })                    result succeeds after the action
//   Then(source, [](Source& s) { ... })         the same, given the source
//   Then(source, [] { return otherOperation; }) result copies the returned operation
//   ThenReturn(source, [] { return 3; })        result finishes with the value
//   ThenReturn(typedSource, [](const T& v) { return v + 1; })
//
// A failed source fails the result with the source's context; the work never runs.
// Work that throws fails the result with the error and the error is raised again
// (a factory returning no operation is such an error).
#include <memory>
#include <type_traits>
#include <utility>

#include "Vesk/Shared/Common/Async/AsyncCombinators.hpp"

namespace Vesk::Shared::Common {

template <AsyncOperation TSource, typename F>
auto Then(const std::shared_ptr<TSource>& originalOperation, F next) {
    using Returned = typename Detail::ResultOfCall<TSource, F>::type;
    if constexpr (std::is_void_v<Returned>) {
        auto result = std::make_shared<Async<>>();
        originalOperation->AddStateChanged([result, next = std::move(next)](IAsync<>& source) mutable {
            if (source.State() == AsyncState::Failed) {
                result->Fail(source.Context());
                return;
            }
            Detail::Guarded(result, [&] {
                Detail::CallWithSource<TSource>(next, source);
                result->Finish();
            });
        });
        return result;
    } else {
        static_assert(Detail::ReturnedOperation<Returned>::IsOperation,
                      "Then: the next step returns nothing or a std::shared_ptr to an operation");
        using Value = typename Detail::ReturnedOperation<Returned>::ResultType;
        auto result = std::make_shared<Async<Value>>();
        originalOperation->AddStateChanged([result, next = std::move(next)](IAsync<>& source) mutable {
            if (source.State() == AsyncState::Failed) {
                result->Fail(source.Context());
                return;
            }
            Detail::Guarded(result, [&] { Detail::CopyWhenFinished(result, Detail::CallWithSource<TSource>(next, source)); });
        });
        return result;
    }
}

namespace Detail {

// What a ThenReturn factory gives: a converter takes the source's value, a factory nothing.
template <bool Converts, typename TSource, typename F>
struct ThenReturnValue : std::invoke_result<F&> {};
template <typename TSource, typename F>
struct ThenReturnValue<true, TSource, F> : std::invoke_result<F&, const typename TSource::ResultType&> {};

}  // namespace Detail

template <AsyncOperation TSource, typename F>
auto ThenReturn(const std::shared_ptr<TSource>& originalOperation, F resultFactory) {
    constexpr bool converts = !std::is_invocable_v<F&>;
    using Value = std::decay_t<typename Detail::ThenReturnValue<converts, TSource, F>::type>;
    auto result = std::make_shared<Async<Value>>();
    originalOperation->AddStateChanged([result, resultFactory = std::move(resultFactory)](IAsync<>& source) mutable {
        if (source.State() == AsyncState::Failed) {
            result->Fail(source.Context());
            return;
        }
        Detail::Guarded(result, [&] {
            if constexpr (converts) {
                using SourceValue = typename TSource::ResultType;
                result->Finish(resultFactory(dynamic_cast<const IAsync<SourceValue>&>(source).Result()));
            } else {
                result->Finish(resultFactory());
            }
        });
    });
    return result;
}

}  // namespace Vesk::Shared::Common
