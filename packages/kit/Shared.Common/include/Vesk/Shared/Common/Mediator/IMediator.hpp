#pragma once
// The request mediator: Execute hands a request to the handler that the factory
// registered for the request's run-time type returns at that moment, and returns the
// handler's answer without waiting for it.
//
//   mediator.RegisterRequestHandler<LoadLevel, Level>([] { return std::make_shared<LevelLoader>(); });
//   auto level = mediator.Execute(std::make_shared<const LoadLevel>(3));   // IAsync<Level>
//
// Registration is keyed by the request type as written, lookup by the run-time type: a
// request of a derived class finds no factory.
#include <Runtime/Exceptions.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Mediator/IRequest.hpp"
#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::Common {

class IMediator {
public:
    virtual ~IMediator() = default;

    // For a request with a response the handler must answer that response type; for
    // one without, it must be an IRequestHandler<TRequest> of TRequest as written here.
    // Otherwise InvalidCastException. A null request fails the "request" guard.
    template <typename TRequest>
        requires std::derived_from<TRequest, IRequestBase>
    std::shared_ptr<IAsync<ResponseOf<TRequest>>> Execute(std::shared_ptr<TRequest> request) {
        Guard::Against.Null(request, "request");
        RememberTypeName<TRequest>();
        const std::shared_ptr<IRequestHandlerBase<>> handler = InstantiateHandler(typeid(*request));
        using TResponse = ResponseOf<TRequest>;
        if constexpr (std::is_void_v<TResponse>) {
            auto typed = std::dynamic_pointer_cast<IRequestHandler<std::remove_const_t<TRequest>>>(handler);
            if (!typed) {
                throw Runtime::InvalidCastException("Specified cast is not valid.");
            }
            return typed->Process(std::shared_ptr<const std::remove_const_t<TRequest>>(std::move(request)));
        } else {
            auto typed = std::dynamic_pointer_cast<IRequestHandlerBase<TResponse>>(handler);
            if (!typed) {
                throw Runtime::InvalidCastException("Specified cast is not valid.");
            }
            return typed->Process(std::shared_ptr<const IRequest<TResponse>>(std::move(request)));
        }
    }

    // The handler the factory of that request type returns now.
    virtual std::shared_ptr<IRequestHandlerBase<>> InstantiateHandler(const std::type_info& requestType) = 0;
};

class IMutableMediator : public IMediator {
public:
    // factoryFunction returns a handler of TRequest (answering TResponse, or nothing
    // when TResponse is void). A second registration for one type replaces the first.
    template <typename TRequest, typename TResponse = ResponseOf<TRequest>>
    void RegisterRequestHandler(
        std::type_identity_t<std::function<std::shared_ptr<IRequestHandler<TRequest, TResponse>>()>> factoryFunction) {
        RememberTypeName<TRequest>();
        RegisterFactory(typeid(TRequest),
                        [factory = std::move(factoryFunction)]() -> std::shared_ptr<IRequestHandlerBase<>> {
                            return factory();
                        });
    }

    virtual void RegisterFactory(const std::type_info& requestType,
                                 std::function<std::shared_ptr<IRequestHandlerBase<>>()> creatorFunction) = 0;
};

}  // namespace Vesk::Shared::Common
