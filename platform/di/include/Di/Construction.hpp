#pragma once
// How the container builds a concrete type, in order of preference:
//   1. a static `Create(Container&)` returning a shared_ptr to the type;
//   2. a constructor taking `Container&` (it resolves its own dependencies);
//   3. the default constructor, followed by an `Inject(Container&)` member when there is one
//      (the stand-in for injected fields and methods).
#include <concepts>
#include <memory>
#include <type_traits>

namespace Di {

class Container;

template <typename T>
concept HasStaticCreate = requires(Container& container) {
    { T::Create(container) } -> std::convertible_to<std::shared_ptr<T>>;
};

template <typename T>
concept ConstructibleFromContainer = std::is_constructible_v<T, Container&>;

template <typename T>
concept HasInjectMember = requires(T& object, Container& container) { object.Inject(container); };

template <typename T>
concept ContainerConstructible =
    HasStaticCreate<T> || ConstructibleFromContainer<T> || std::is_default_constructible_v<T>;

namespace Detail {

template <ContainerConstructible T>
std::shared_ptr<T> Construct(Container& container) {
    if constexpr (HasStaticCreate<T>) {
        return T::Create(container);
    } else if constexpr (ConstructibleFromContainer<T>) {
        return std::make_shared<T>(container);
    } else {
        auto object = std::make_shared<T>();
        if constexpr (HasInjectMember<T>) {
            object->Inject(container);
        }
        return object;
    }
}

}  // namespace Detail
}  // namespace Di
