#pragma once
// Fluent completion of a binding started by Container::Bind:
//
//   container.Bind<IEventService>().To<EventService>().AsSingle().NonLazy();
//   container.Bind<Camera>().WithId("UICamera").FromInstance(uiCamera);
//   container.Bind<IProvider, IUpdater>().FromInstance(provider);
//   container.Bind<Canvas>().WithId("HudCanvas").FromHandle(hudCanvasRef);
//
// Every call changes the binding in place, so the calls may come in any order.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "Di/Binding.hpp"
#include "Di/Construction.hpp"

namespace Di {

template <typename... Contracts>
class BindingBuilder {
public:
    BindingBuilder(Container& container, std::shared_ptr<Binding> binding)
        : container_(container), binding_(std::move(binding)) {}

    // A new object of C, built by the container's construction rules.
    template <typename C>
    BindingBuilder To() {
        static_assert((std::is_convertible_v<C*, Contracts*> && ...),
                      "To<C>: C must derive from every bound type");
        static_assert(ContainerConstructible<C>,
                      "To<C>: C needs Create(Container&), a Container& constructor or a default constructor");
        SetSource<C>([](Container& container) -> std::shared_ptr<void> {
            return Detail::Construct<C>(container);
        });
        return *this;
    }

    // Hands out this object; a null instance is handed out as null.
    template <typename T>
    BindingBuilder FromInstance(std::shared_ptr<T> instance) {
        static_assert((std::is_convertible_v<T*, Contracts*> && ...),
                      "FromInstance: the instance must derive from every bound type");
        SetSource<T>([instance = std::move(instance)](Container&) -> std::shared_ptr<void> {
            return instance;
        });
        binding_->lifetime = Lifetime::Single;
        return *this;
    }

    // An object someone else owns, reached through a handle (anything with a `Get()`
    // that answers the object or nullptr, such as an engine Ref<T>). The handle is read
    // on every request, so once the object is gone the binding hands out null, never a
    // pointer to freed memory. What is handed out does not own the object: callers that
    // keep it across frames keep the handle, not the pointer.
    template <typename H>
        requires requires(const H& handle) { handle.Get(); }
    BindingBuilder FromHandle(H handle) {
        using T = std::remove_pointer_t<decltype(handle.Get())>;
        static_assert((std::is_convertible_v<T*, Contracts*> && ...),
                      "FromHandle: the object must derive from every bound type");
        SetSource<T>([handle = std::move(handle)](Container&) -> std::shared_ptr<void> {
            T* const object = handle.Get();
            return object == nullptr ? nullptr : std::shared_ptr<T>(object, [](T*) {});
        });
        // Never cached: a kept object could outlive the handle's answer.
        binding_->lifetime = Lifetime::Transient;
        return *this;
    }

    // The object the method returns; the method is given the container that holds the binding.
    template <typename F>
        requires std::invocable<F&, Container&>
    BindingBuilder FromMethod(F method) {
        using Result = std::invoke_result_t<F&, Container&>;
        using T = typename Result::element_type;
        static_assert(std::is_same_v<Result, std::shared_ptr<T>>, "FromMethod: the method must return a shared_ptr");
        static_assert((std::is_convertible_v<T*, Contracts*> && ...),
                      "FromMethod: the result must derive from every bound type");
        SetSource<T>([method = std::move(method)](Container& container) mutable -> std::shared_ptr<void> {
            return method(container);
        });
        return *this;
    }

    BindingBuilder WithId(std::string id) {
        Detail::RekeyBinding(container_, binding_, std::move(id));
        return *this;
    }

    BindingBuilder AsSingle() {
        binding_->lifetime = Lifetime::Single;
        return *this;
    }

    BindingBuilder AsTransient() {
        binding_->lifetime = Lifetime::Transient;
        return *this;
    }

    // Made by the container's next ResolveNonLazy, not before.
    BindingBuilder NonLazy() {
        binding_->nonLazy = true;
        return *this;
    }

    // Only requests made while building (or injecting) an object of type T see this binding.
    template <typename T>
    BindingBuilder WhenInjectedInto() {
        binding_->injectedInto = std::type_index(typeid(T));
        return *this;
    }

    const std::shared_ptr<Binding>& GetBinding() const { return binding_; }

private:
    template <typename C, typename I>
    static std::shared_ptr<void> Upcast(const std::shared_ptr<void>& object) {
        return std::static_pointer_cast<I>(std::static_pointer_cast<C>(object));
    }

    template <typename C>
    void SetSource(std::function<std::shared_ptr<void>(Container&)> provider) {
        binding_->provider = std::move(provider);
        binding_->concreteType = std::type_index(typeid(C));
        binding_->single.reset();
        binding_->singleMade = false;
        (SetUpcast<Contracts>(&Upcast<C, Contracts>), ...);
    }

    template <typename I>
    void SetUpcast(std::shared_ptr<void> (*upcast)(const std::shared_ptr<void>&)) {
        for (Contract& contract : binding_->contracts) {
            if (contract.type == std::type_index(typeid(I))) {
                contract.upcast = upcast;
            }
        }
    }

    Container& container_;
    std::shared_ptr<Binding> binding_;
};

}  // namespace Di
