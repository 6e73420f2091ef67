#pragma once
// The explicit member table that ReflectionExtensions reads by name (the stand-in for
// run-time reflection). A type lists what may be reached by name, private members
// included, in a static ReflectedMembers():
//
//   class Player {
//   public:
//       int GetScore() const;
//       void SetScore(int score);
//       int AddScore(int points);
//       static Player* Create();
//       static auto ReflectedMembers() {
//           using namespace Vesk::Shared::Common::Reflect;
//           return std::vector{Property("Score", &Player::GetScore, &Player::SetScore),
//                              Field("lives", &Player::lives_),
//                              Method("AddScore", &Player::AddScore),
//                              StaticMethod("Create", &Player::Create)};
//       }
//   private:
//       int lives_ = 3;
//   };
//
// A lookup sees only the members listed (list inherited ones there too). Names are
// unique per kind; with two entries of one name the first is found. Values travel as
// std::any holding exactly the member's type; another type is an ArgumentException.
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <any>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::Common {

enum class MemberKind { Property, Field, Method };

struct ReflectedMember {
    MemberKind kind = MemberKind::Field;
    bool isStatic = false;
    std::string_view name;
    // target is the object (nullptr for static members).
    std::function<std::any(void* target)> get;
    std::function<void(void* target, const std::any& value)> set;
    std::function<std::any(void* target, std::span<const std::any> arguments)> invoke;
};

// A type's member table and names, built once from T::ReflectedMembers().
class ReflectedType {
public:
    template <typename T>
    static const ReflectedType& Of() {
        static const ReflectedType type(std::string(Runtime::TypeName<T>()), std::string(Runtime::ShortTypeName<T>()),
                                        MembersOf<T>());
        return type;
    }

    const std::string& FullName() const noexcept { return fullName_; }
    const std::string& ShortName() const noexcept { return shortName_; }
    // The first member of that kind, staticness and name; nullptr when there is none.
    const ReflectedMember* Find(MemberKind kind, bool isStatic, std::string_view name) const;

private:
    template <typename T>
    static std::vector<ReflectedMember> MembersOf() {
        if constexpr (requires { T::ReflectedMembers(); }) {
            auto listed = T::ReflectedMembers();
            return std::vector<ReflectedMember>(listed.begin(), listed.end());
        } else {
            return {};
        }
    }

    ReflectedType(std::string fullName, std::string shortName, std::vector<ReflectedMember> members)
        : fullName_(std::move(fullName)), shortName_(std::move(shortName)), members_(std::move(members)) {}

    std::string fullName_;
    std::string shortName_;
    std::vector<ReflectedMember> members_;
};

namespace Detail {

[[noreturn]] void ThrowWrongValueType(const std::type_info& given, const std::type_info& expected,
                                      std::string_view expectedName);
[[noreturn]] void ThrowParameterCountMismatch();
[[noreturn]] void ThrowReadOnlyProperty(std::string_view name);

template <typename V>
const V& ValueAs(const std::any& value) {
    using Plain = std::remove_cvref_t<V>;
    const Plain* const typed = std::any_cast<Plain>(&value);
    if (typed == nullptr) {
        ThrowWrongValueType(value.type(), typeid(Plain), Runtime::TypeName<Plain>());
    }
    return *typed;
}

template <typename R, typename Call>
std::any ResultOf(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        std::forward<Call>(call)();
        return {};
    } else {
        return std::any(std::forward<Call>(call)());
    }
}

template <typename R, typename... A, typename Callable>
std::any InvokeWith(Callable&& callable, std::span<const std::any> arguments) {
    if (arguments.size() != sizeof...(A)) {
        ThrowParameterCountMismatch();
    }
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ResultOf<R>([&]() -> R { return callable(ValueAs<A>(arguments[I])...); });
    }(std::index_sequence_for<A...>{});
}

}  // namespace Detail

namespace Reflect {

template <typename C, typename V>
ReflectedMember Field(const std::string_view name, V C::*member) {
    return {MemberKind::Field, false, name,
            [member](void* target) { return std::any(static_cast<C*>(target)->*member); },
            [member](void* target, const std::any& value) { static_cast<C*>(target)->*member = Detail::ValueAs<V>(value); },
            {}};
}

template <typename C, typename R>
ReflectedMember Property(const std::string_view name, R (C::*getter)() const) {
    return {MemberKind::Property, false, name,
            [getter](void* target) { return std::any((static_cast<C*>(target)->*getter)()); },
            [name](void*, const std::any&) { Detail::ThrowReadOnlyProperty(name); }, {}};
}

template <typename C, typename R, typename V>
ReflectedMember Property(const std::string_view name, R (C::*getter)() const, void (C::*setter)(V)) {
    return {MemberKind::Property, false, name,
            [getter](void* target) { return std::any((static_cast<C*>(target)->*getter)()); },
            [setter](void* target, const std::any& value) {
                (static_cast<C*>(target)->*setter)(Detail::ValueAs<V>(value));
            },
            {}};
}

template <typename R>
ReflectedMember StaticProperty(const std::string_view name, R (*getter)()) {
    return {MemberKind::Property, true, name, [getter](void*) { return std::any(getter()); },
            [name](void*, const std::any&) { Detail::ThrowReadOnlyProperty(name); }, {}};
}

template <typename C, typename R, typename... A>
ReflectedMember Method(const std::string_view name, R (C::*method)(A...)) {
    return {MemberKind::Method, false, name, {}, {}, [method](void* target, std::span<const std::any> arguments) {
                C* const object = static_cast<C*>(target);
                return Detail::InvokeWith<R, A...>(
                    [object, method](const auto&... values) -> R { return (object->*method)(values...); }, arguments);
            }};
}

template <typename C, typename R, typename... A>
ReflectedMember Method(const std::string_view name, R (C::*method)(A...) const) {
    return {MemberKind::Method, false, name, {}, {}, [method](void* target, std::span<const std::any> arguments) {
                const C* const object = static_cast<const C*>(target);
                return Detail::InvokeWith<R, A...>(
                    [object, method](const auto&... values) -> R { return (object->*method)(values...); }, arguments);
            }};
}

template <typename R, typename... A>
ReflectedMember StaticMethod(const std::string_view name, R (*function)(A...)) {
    return {MemberKind::Method, true, name, {}, {}, [function](void*, std::span<const std::any> arguments) {
                return Detail::InvokeWith<R, A...>([function](const auto&... values) -> R { return function(values...); },
                                                   arguments);
            }};
}

}  // namespace Reflect

}  // namespace Vesk::Shared::Common
