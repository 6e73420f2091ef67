#pragma once
// Recovery from failure; the counterpart of Then (same timing and error rules).
//
//   FallbackTo(source, [] { ... })                   result succeeds either way
//   FallbackTo(source, [] { return otherOperation; }) on failure, result copies it
//   FallbackTo(typedSource, [] { return value; })    on failure, result has the value
//   IgnoreFailure(source)                            result succeeds either way
//
// With a typed source and a typed fallback (a value, or an operation of the same result
// type) a success is copied, value included; otherwise the result has no value and a
// success of the source simply succeeds it.
#include <memory>
#include <type_traits>
#include <utility>

#include "Vesk/Shared/Common/Async/AsyncCombinators.hpp"

namespace Vesk::Shared::Common {

template <AsyncOperation TSource, typename F>
auto FallbackTo(const std::shared_ptr<TSource>& originalOperation, F fallback) {
    using Returned = std::invoke_result_t<F&>;
    using SourceValue = typename TSource::ResultType;
    if constexpr (std::is_void_v<Returned>) {
        auto result = std::make_shared<Async<>>();
        originalOperation->AddStateChanged([result, fallback = std::move(fallback)](IAsync<>& source) mutable {
            Detail::Guarded(result, [&] {
                if (source.State() == AsyncState::Failed) {
                    fallback();
                }
                result->Finish();
            });
        });
        return result;
    } else if constexpr (Detail::ReturnedOperation<Returned>::IsOperation) {
        using FallbackValue = typename Detail::ReturnedOperation<Returned>::ResultType;
        constexpr bool typed = !std::is_void_v<SourceValue> && std::is_same_v<SourceValue, FallbackValue>;
        using Value = std::conditional_t<typed, SourceValue, void>;
        auto result = std::make_shared<Async<Value>>();
        originalOperation->AddStateChanged([result, fallback = std::move(fallback)](IAsync<>& source) mutable {
            Detail::Guarded(result, [&] {
                if (source.State() == AsyncState::Failed) {
                    Detail::CopyWhenFinished(result, fallback());
                } else if constexpr (typed) {
                    result->FinishSameAs(dynamic_cast<const IAsync<SourceValue>&>(source));
                } else {
                    result->Finish();
                }
            });
        });
        return result;
    } else {
        static_assert(!std::is_void_v<SourceValue>, "FallbackTo: a fallback value needs a source with a result");
        auto result = std::make_shared<Async<SourceValue>>();
        originalOperation->AddStateChanged([result, fallback = std::move(fallback)](IAsync<>& source) mutable {
            Detail::Guarded(result, [&] {
                if (source.State() == AsyncState::Failed) {
                    result->Finish(fallback());
                } else {
                    result->FinishSameAs(dynamic_cast<const IAsync<SourceValue>&>(source));
                }
            });
        });
        return result;
    }
}

// A result that succeeds (with an empty context) however the source ends.
template <AsyncOperation TSource>
std::shared_ptr<Async<>> IgnoreFailure(const std::shared_ptr<TSource>& originalOperation) {
    auto result = std::make_shared<Async<>>();
    originalOperation->AddStateChanged([result](IAsync<>&) { result->Finish(); });
    return result;
}

}  // namespace Vesk::Shared::Common
