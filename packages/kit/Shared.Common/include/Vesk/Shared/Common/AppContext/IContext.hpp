#pragma once
// A service context: services keyed by type, an event bus and a mediator in one object,
// with a staged start-up of its game services and their disposal at the end.
//
// GetService<T> and TryGetService<T> both fail with "Cannot find Service of type: {0}"
// when nothing is registered under T; a service is always held as the type it is
// registered under, so TryGetService<T> never answers null from a context.
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <functional>
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/AppContext/ContextState.hpp"
#include "Vesk/Shared/Common/AppContext/IServiceProvider.hpp"
#include "Vesk/Shared/Common/AppContext/ServiceCollection.hpp"
#include "Vesk/Shared/Common/EventBus/IEventBus.hpp"
#include "Vesk/Shared/Common/Mediator/IMediator.hpp"
#include "Vesk/Shared/Common/Utilities/IDisposable.hpp"

namespace Vesk::Shared::Common {

class IContext : public IServiceProvider, public IEventBus, public IMediator, public IDisposable {
public:
    using IServiceProvider::GetService;

    virtual AppContextNs::ContextState State() const = 0;

    template <typename T>
    std::shared_ptr<T> GetService() {
        RememberTypeName<T>();
        return std::static_pointer_cast<T>(GetService(typeid(T)));
    }
    template <typename T>
    std::shared_ptr<T> TryGetService() {
        return GetService<T>();
    }
};

// Sets up a context: registrations of services and request handlers.
class IContextInitializer : public virtual IContext {
public:
    template <typename T>
    void RegisterService(std::shared_ptr<T> service) {
        Services().Register<T>(std::move(service));
    }
    template <typename TKey, typename TService>
    void RegisterService(std::shared_ptr<TService> service, const TypeTag<TKey> type) {
        Services().Register(std::move(service), type);
    }
    template <typename TRequest, typename TResponse = ResponseOf<TRequest>>
    void RegisterRequestHandler(
        std::type_identity_t<std::function<std::shared_ptr<IRequestHandler<TRequest, TResponse>>()>> factoryFunction) {
        MutableMediator().RegisterRequestHandler<TRequest, TResponse>(std::move(factoryFunction));
    }

    virtual AppContextNs::ServiceCollection& Services() = 0;

protected:
    virtual IMutableMediator& MutableMediator() = 0;
};

// Whoever owns a context.
class IContextOwner {
public:
    virtual ~IContextOwner() = default;
    virtual IContext& Context() = 0;
};

}  // namespace Vesk::Shared::Common
