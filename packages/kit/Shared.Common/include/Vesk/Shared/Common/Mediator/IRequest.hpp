#pragma once
// Requests and their handlers. IRequest<> answers with success or failure only;
// IRequest<TResponse> answers with a TResponse. Requests travel as shared pointers, so
// a handler may keep its request while its answer is still in progress.
#include <memory>
#include <type_traits>

#include "Vesk/Shared/Common/Async/IAsync.hpp"

namespace Vesk::Shared::Common {

class IRequestBase {
public:
    virtual ~IRequestBase() = default;
};

template <typename TResponse = void>
class IRequest : public IRequestBase {
public:
    using ResponseType = TResponse;
};

// The response type of a request type.
template <typename TRequest>
using ResponseOf = typename TRequest::ResponseType;

// IRequestHandlerBase<> is the marker common to all handlers; IRequestHandlerBase<R>
// answers any request with an R.
template <typename TResponse = void>
class IRequestHandlerBase;

template <>
class IRequestHandlerBase<void> {
public:
    virtual ~IRequestHandlerBase() = default;
};

template <typename TResponse>
class IRequestHandlerBase : public IRequestHandlerBase<void> {
public:
    virtual std::shared_ptr<IAsync<TResponse>> Process(std::shared_ptr<const IRequest<TResponse>> request) = 0;
};

// A handler of TRequest: with TResponse void it answers with success or failure only.
template <typename TRequest, typename TResponse = void>
class IRequestHandler : public IRequestHandlerBase<TResponse> {
public:
    using IRequestHandlerBase<TResponse>::Process;
    virtual std::shared_ptr<IAsync<TResponse>> Process(std::shared_ptr<const TRequest> request) = 0;
};

template <typename TRequest>
class IRequestHandler<TRequest, void> : public IRequestHandlerBase<> {
public:
    virtual std::shared_ptr<IAsync<>> Process(std::shared_ptr<const TRequest> request) = 0;
};

}  // namespace Vesk::Shared::Common
