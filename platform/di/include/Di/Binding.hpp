#pragma once
// One binding of a container: the contracts it answers, its optional id, how it makes
// its object and how long that object lives. Built through BindingBuilder; the container
// keeps it under each of its contracts.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Di {

class Container;

enum class Lifetime {
    Transient,  // a new object on every request
    Single,     // one object per binding, made on the first request
};

struct Contract {
    std::type_index type;
    std::string name;  // the type's message name
    // Turns a pointer to the binding's concrete object into a pointer to this contract.
    std::shared_ptr<void> (*upcast)(const std::shared_ptr<void>&) = nullptr;
};

struct Binding {
    std::vector<Contract> contracts;
    std::optional<std::string> id;

    // Makes (or hands out) the concrete object; empty until the binding is given a source.
    std::function<std::shared_ptr<void>(Container&)> provider;
    std::type_index concreteType = typeid(void);
    Lifetime lifetime = Lifetime::Transient;

    // Eager bindings are made by Container::ResolveNonLazy, once.
    bool nonLazy = false;
    bool nonLazyDone = false;

    // Visible only to requests made while building an object of this type.
    std::optional<std::type_index> injectedInto;

    std::shared_ptr<void> single;
    bool singleMade = false;

    const Contract* FindContract(std::type_index type) const {
        for (const Contract& contract : contracts) {
            if (contract.type == type) {
                return &contract;
            }
        }
        return nullptr;
    }
};

namespace Detail {
// Moves a binding to the key of its new id in the container that holds it.
void RekeyBinding(Container& container, const std::shared_ptr<Binding>& binding,
                  std::optional<std::string> id);
}  // namespace Detail

}  // namespace Di
