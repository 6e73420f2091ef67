#pragma once
// Services keyed by type. Register<T> keys a service by T; Register(service, TypeOf<K>)
// keys it by K and, when its run-time type differs, also by that type (K first, so a
// failure there leaves the K registration in place). The same object again under a key
// is accepted; a different one is refused.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/AppContext/IGameService.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Utilities/IDisposable.hpp"
#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::Common {

// Names a type as a value: services.Register(audio, TypeOf<IAudioService>).
template <typename T>
struct TypeTag {};
template <typename T>
inline constexpr TypeTag<T> TypeOf{};

}  // namespace Vesk::Shared::Common

namespace Vesk::Shared::Common::AppContextNs {

// One registered object, whatever keys it is under.
struct ServiceObject {
    const void* identity = nullptr;
    std::shared_ptr<void> object;
    std::shared_ptr<IGameService> gameService;
    std::shared_ptr<IDisposable> disposable;
};

class ServiceCollection {
public:
    template <typename T>
    void Register(std::shared_ptr<T> service) {
        Guard::Against.Null(service, "service");
        RememberTypeName<T>();
        RegisterUnder(typeid(T), std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(service)),
                      Describe(service));
    }

    template <typename TKey, typename TService>
        requires std::derived_from<TService, TKey>
    void Register(std::shared_ptr<TService> service, TypeTag<TKey>) {
        Guard::Against.Null(service, "service");
        RememberTypeName<TKey>();
        RememberTypeName<TService>();
        const ServiceObject described = Describe(service);
        RegisterUnder(typeid(TKey), std::static_pointer_cast<void>(std::static_pointer_cast<TKey>(service)), described);
        const std::type_info& runTimeType = typeid(*service);
        if (runTimeType != typeid(TKey)) {
            // Held by its most derived address, which is what that type's key must give.
            RegisterUnder(runTimeType, std::shared_ptr<void>(service, const_cast<void*>(described.identity)),
                          described);
        }
    }

    // The object under exactly that type (held as that type); InvalidOperationException
    // "Cannot find Service of type: {0}" otherwise.
    std::shared_ptr<void> GetService(const std::type_info& type) const;

    // The distinct registered objects, in order of first registration.
    const std::vector<ServiceObject>& GetAllServices() const noexcept { return objects_; }

private:
    template <typename TService>
    static ServiceObject Describe(const std::shared_ptr<TService>& service) {
        ServiceObject described;
        if constexpr (std::is_polymorphic_v<TService>) {
            described.identity = dynamic_cast<const void*>(service.get());
            described.gameService = std::dynamic_pointer_cast<IGameService>(service);
            described.disposable = std::dynamic_pointer_cast<IDisposable>(service);
        } else {
            described.identity = service.get();
        }
        described.object = std::const_pointer_cast<std::remove_const_t<TService>>(service);
        return described;
    }

    void RegisterUnder(const std::type_info& type, std::shared_ptr<void> keyed, const ServiceObject& described);

    struct Keyed {
        std::shared_ptr<void> object;
        const void* identity;
    };
    std::unordered_map<std::type_index, Keyed> services_;
    std::vector<ServiceObject> objects_;
};

}  // namespace Vesk::Shared::Common::AppContextNs
