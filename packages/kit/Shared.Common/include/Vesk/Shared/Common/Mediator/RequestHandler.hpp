#pragma once
// Bases for handlers: implement Process for the concrete request type.
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <utility>

#include "Vesk/Shared/Common/Mediator/IRequest.hpp"

namespace Vesk::Shared::Common {

template <typename TRequest, typename TResponse = void>
class RequestHandler : public IRequestHandler<TRequest, TResponse> {
public:
    using IRequestHandler<TRequest, TResponse>::Process;

    // Any request of this response type: it must be a TRequest, else InvalidCastException.
    std::shared_ptr<IAsync<TResponse>> Process(std::shared_ptr<const IRequest<TResponse>> request) final {
        auto typed = std::dynamic_pointer_cast<const TRequest>(std::move(request));
        if (!typed) {
            throw Runtime::InvalidCastException("Specified cast is not valid.");
        }
        return Process(std::move(typed));
    }
};

template <typename TRequest>
class RequestHandler<TRequest, void> : public IRequestHandler<TRequest> {};

}  // namespace Vesk::Shared::Common
