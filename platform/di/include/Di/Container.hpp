#pragma once
// A dependency-injection container: objects keyed by type and an optional text id, nested
// under a parent container. A lookup tries this container first and then each parent, so a
// child's binding hides its parent's. Objects a binding makes are built with the container
// that holds the binding. Main thread only.
//
//   auto root = std::make_shared<Di::Container>(InjectionContainers::Root);
//   root->Bind<ITimeService>().To<TimeService>().AsSingle();
//   root->Bind<GameRoundIdGenerator>().AsSingle().NonLazy();
//   auto game = root->CreateSubContainer(InjectionContainers::TilesRoot);
//   game->Resolve<ITimeService>();   // found in the parent
//   root->ResolveNonLazy();          // the eager singletons are made here, not before
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "Di/Binding.hpp"
#include "Di/BindingBuilder.hpp"
#include "Di/ContainerId.hpp"
#include "Di/Construction.hpp"
#include "Di/ResolveException.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {

using BindingId = std::optional<std::string>;

namespace Detail {
// Marks an object as being built or injected for the length of a scope. Requests made
// meanwhile are "injected into" that object's type; entering a binding that is already
// being built throws the circular-dependency error.
class ResolutionScope {
public:
    ResolutionScope(const Binding* binding, std::type_index concreteType, std::string label);
    ~ResolutionScope();
    ResolutionScope(const ResolutionScope&) = delete;
    ResolutionScope& operator=(const ResolutionScope&) = delete;
};
}  // namespace Detail

class Container : public std::enable_shared_from_this<Container> {
public:
    explicit Container(ContainerId id = {}, std::shared_ptr<Container> parent = nullptr);

    ContainerId Id() const { return id_; }
    const std::shared_ptr<Container>& Parent() const { return parent_; }

    // A child of this container. This container must be owned by a shared_ptr.
    std::shared_ptr<Container> CreateSubContainer(ContainerId id = {});

    // Starts a binding of one or more types sharing one source. A concrete type bound
    // alone is its own source until told otherwise.
    template <typename... Contracts>
    BindingBuilder<Contracts...> Bind() {
        static_assert(sizeof...(Contracts) > 0, "Bind needs at least one type");
        auto binding = std::make_shared<Binding>();
        (binding->contracts.push_back(Contract{typeid(Contracts), std::string(Runtime::TypeName<Contracts>())}), ...);
        BindingBuilder<Contracts...> builder(*this, binding);
        if constexpr (sizeof...(Contracts) == 1) {
            using Self = std::tuple_element_t<0, std::tuple<Contracts...>>;
            if constexpr (ContainerConstructible<Self>) {
                builder.template To<Self>();
            }
        }
        Add(binding);
        return builder;
    }

    // Replaces this container's bindings of the types under that id.
    template <typename... Contracts>
    BindingBuilder<Contracts...> Rebind(const BindingId& id = {}) {
        (Unbind<Contracts>(id), ...);
        auto builder = Bind<Contracts...>();
        if (id) {
            builder.WithId(*id);
        }
        return builder;
    }

    // Removes this container's bindings of T under that id; the parents are untouched.
    template <typename T>
    bool Unbind(const BindingId& id = {}) {
        return Remove(typeid(T), id);
    }

    // Whether a request for T under that id would find a binding here or in a parent.
    template <typename T>
    bool HasBinding(const BindingId& id = {}) const {
        return FindOwner(typeid(T), id) != nullptr;
    }

    // The object bound to T under that id; throws ResolveException when there is none.
    template <typename T>
    std::shared_ptr<T> Resolve(const BindingId& id = {}) {
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), Runtime::TypeName<T>(), id, true));
    }

    // As Resolve, but null when nothing is bound.
    template <typename T>
    std::shared_ptr<T> TryResolve(const BindingId& id = {}) {
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), Runtime::TypeName<T>(), id, false));
    }

    // Every object bound to T under that id, this container's first, then each parent's.
    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAll(const BindingId& id = {}) {
        std::vector<std::shared_ptr<T>> objects;
        for (std::shared_ptr<void>& object : ResolveAllErased(typeid(T), Runtime::TypeName<T>(), id)) {
            objects.push_back(std::static_pointer_cast<T>(std::move(object)));
        }
        return objects;
    }

    // Makes the objects of this container's NonLazy bindings that are not made yet.
    // Nothing eager is made before this is called.
    void ResolveNonLazy();

    // Fills an object built elsewhere through its Inject(Container&) member.
    template <typename T>
    void Inject(T& object) {
        static_assert(HasInjectMember<T>, "Inject: the type has no Inject(Container&) member");
        const Detail::ResolutionScope scope(nullptr, typeid(T), std::string(Runtime::TypeName<T>()));
        object.Inject(*this);
    }

    // A new object of T built by the construction rules, without binding it.
    template <ContainerConstructible T>
    std::shared_ptr<T> Instantiate() {
        const Detail::ResolutionScope scope(nullptr, typeid(T), std::string(Runtime::TypeName<T>()));
        return Detail::Construct<T>(*this);
    }

    // Drops every binding and the objects they hold.
    void Dispose();

private:
    friend void Detail::RekeyBinding(Container&, const std::shared_ptr<Binding>&, BindingId);

    using Key = std::pair<std::type_index, BindingId>;
    using BindingList = std::vector<std::shared_ptr<Binding>>;

    void Add(const std::shared_ptr<Binding>& binding);
    void Rekey(const std::shared_ptr<Binding>& binding, BindingId id);
    bool Remove(std::type_index type, const BindingId& id);

    // The bindings of this container that a request for (type, id) may see now.
    BindingList VisibleBindings(std::type_index type, const BindingId& id) const;
    const Container* FindOwner(std::type_index type, const BindingId& id) const;

    std::shared_ptr<void> ResolveErased(std::type_index type, std::string_view name, const BindingId& id,
                                        bool required);
    std::vector<std::shared_ptr<void>> ResolveAllErased(std::type_index type, std::string_view name,
                                                        const BindingId& id);
    std::shared_ptr<void> Provide(Binding& binding, std::type_index type, std::string_view name,
                                  const BindingId& id);

    ContainerId id_;
    std::shared_ptr<Container> parent_;
    std::map<Key, BindingList> bindings_;
    BindingList bindOrder_;  // every binding once, in the order bound (for ResolveNonLazy)
};

}  // namespace Di
