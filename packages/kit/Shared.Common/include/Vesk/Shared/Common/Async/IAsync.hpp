#pragma once
// The kit's promise-like asynchronous operation: in progress until it is finished
// exactly once, as succeeded or failed, calling its listeners synchronously at that
// moment. IAsync<> has no result; IAsync<T> adds Result.
//
// Context is empty while in progress and after a success; after a failure it carries
// what the failing party passed (an std::exception_ptr for an error).
//
// Operations are shared: they travel as std::shared_ptr, and the combinators
// (AsyncExtensionsThen.hpp, AsyncExtensionsFallbackTo.hpp) keep their result operation
// alive through the source's listener until the source finishes.
#include <Runtime/Delegate.hpp>

#include <any>

#include "Vesk/Shared/Common/Async/AsyncState.hpp"

namespace Vesk::Shared::Common {

template <typename T = void>
class IAsync;

// Receives the operation whose state changed.
using AsyncStateChangedDelegate = Runtime::Delegate<void(IAsync<>&)>;

template <>
class IAsync<void> {
public:
    using ResultType = void;

    virtual ~IAsync() = default;

    virtual const std::any& Context() const = 0;
    // While in progress: appends the handler. Once finished: calls it at once and does
    // not keep it. An empty handler is ignored.
    virtual void AddStateChanged(AsyncStateChangedDelegate handler) = 0;
    // Removes the most recent registration equal to the handler, if any.
    virtual void RemoveStateChanged(const AsyncStateChangedDelegate& handler) = 0;
    virtual AsyncState State() const = 0;
};

template <typename T>
class IAsync : public IAsync<void> {
public:
    using ResultType = T;

    // The value of a succeeded operation; InvalidOperationException "Result is not
    // ready." otherwise.
    virtual const T& Result() const = 0;
};

// An operation type: IAsync<> or a type derived from it.
template <typename T>
concept AsyncOperation = std::derived_from<T, IAsync<>>;

}  // namespace Vesk::Shared::Common
