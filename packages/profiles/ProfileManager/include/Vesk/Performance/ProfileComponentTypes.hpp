#pragma once
// The component classes the profile manager knows: each registered once by the code that
// defines it, before the manager is first used (C++ has no type enumeration). A class may
// declare `static void Init()`, which the manager calls before making its default.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Vesk/Performance/ProfileComponent.hpp"

namespace Vesk::Performance {

struct ProfileComponentType {
    std::type_index type;
    std::string name;
    std::function<std::shared_ptr<ProfileComponent>()> create;
    std::function<void()> init;
};

class ProfileComponentTypes {
public:
    // T needs a default constructor and `static constexpr std::string_view Name`. Registering
    // a class again changes nothing.
    template <typename T>
    static void Register() {
        std::function<void()> init;
        if constexpr (requires { T::Init(); }) {
            init = [] { T::Init(); };
        }
        Add(ProfileComponentType{typeid(T), std::string(T::Name), [] { return ProfileComponent::CreateInstance<T>(); },
                                 std::move(init)});
    }

    // In registration order.
    static const std::vector<ProfileComponentType>& All();
    static const ProfileComponentType* Find(std::type_index type);
    static const ProfileComponentType* FindByName(std::string_view name);

private:
    static void Add(ProfileComponentType type);
};

}  // namespace Vesk::Performance
