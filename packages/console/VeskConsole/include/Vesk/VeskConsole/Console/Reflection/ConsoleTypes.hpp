#pragma once
// What the console knows about a type: its methods, fields and properties with the console
// records declared on them. C++ has no attribute reflection, so a type declares its console
// members once, in a static member function the registry finds on first use:
//
//   class Cheats {
//   public:
//       void AddCoins(int amount);
//       bool godMode = false;
//       static void DescribeConsole(Vesk::VeskConsole::TypeBuilder<Cheats>& type) {
//           type.Method("AddCoins", &Cheats::AddCoins).Parameters({"amount"})
//               .With(CMDCommand("Adds coins"));
//           type.Field("godMode", &Cheats::godMode).With(CMDToggle("God mode"));
//       }
//   };
//
// Members keep their declaration order; the scan rules of the registry run over it.
#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "Engine/Routine.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/TypeName.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ValueTypes.hpp"

namespace Vesk::VeskConsole {

// How a command's routine travels in a result box: routines move and cannot be copied,
// so a method answering an Engine::Routine is answered as this shared enumerator.
using ConsoleRoutine = std::shared_ptr<Engine::IEnumerator>;

class ICMDAttribute;
class TypeDescriptor;

enum class MemberAccess { Public, Protected, Private };

struct ParameterInfo {
    std::string name;
    std::type_index type = typeid(void);
    // The value used when a call leaves the parameter out; empty when it has none.
    std::any defaultValue;
    // Completion records declared on the parameter.
    std::vector<std::shared_ptr<const ICMDAttribute>> attributes;
    bool HasDefaultValue() const { return defaultValue.has_value(); }
};

// An owner object as the registry keeps it: the pointer as its registered type. A null
// pointer stands for a registration of static members only.
struct ObjectRef {
    void* pointer = nullptr;
    const TypeDescriptor* type = nullptr;

    explicit operator bool() const noexcept { return pointer != nullptr; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

using AttributeList = std::vector<std::shared_ptr<const ICMDAttribute>>;

struct MemberInfo {
    std::string name;
    const TypeDescriptor* declaringType = nullptr;
    MemberAccess access = MemberAccess::Public;
    bool isStatic = false;
    // The records declared on the member, as declared; the registry binds copies of them.
    AttributeList attributes;
};

struct MethodInfo : MemberInfo {
    std::type_index returnType = typeid(void);
    std::vector<ParameterInfo> parameters;
    // Calls the method; `self` points at an object of the declaring type (ignored when
    // static). The result is empty for a void method.
    std::function<std::any(void* self, std::span<const std::any> args)> invoke;

    bool ReturnsVoid() const { return returnType == typeid(void); }
    std::any Invoke(const ObjectRef& owner, std::span<const std::any> args) const;
};

// A field or a property: a typed value read and written on an owner.
struct ValueMemberInfo : MemberInfo {
    std::type_index valueType = typeid(void);
    std::function<std::any(void* self)> get;
    // Empty for a read-only property.
    std::function<void(void* self, const std::any& value)> set;

    std::any GetValue(const ObjectRef& owner) const;
    void SetValue(const ObjectRef& owner, const std::any& value) const;
};

struct FieldInfo : ValueMemberInfo {};
struct PropertyInfo : ValueMemberInfo {};

class TypeDescriptor {
public:
    TypeDescriptor(std::type_index type, std::string name) : type_(type), name_(std::move(name)) {}
    TypeDescriptor(const TypeDescriptor&) = delete;
    TypeDescriptor& operator=(const TypeDescriptor&) = delete;

    std::type_index Type() const noexcept { return type_; }
    // "Namespace.Class", as it appears in messages.
    const std::string& Name() const noexcept { return name_; }
    const TypeDescriptor* BaseType() const noexcept { return base_; }

    // Declared members only, in declaration order.
    const std::vector<std::unique_ptr<MethodInfo>>& DeclaredMethods() const noexcept { return methods_; }
    const std::vector<std::unique_ptr<FieldInfo>>& DeclaredFields() const noexcept { return fields_; }
    const std::vector<std::unique_ptr<PropertyInfo>>& DeclaredProperties() const noexcept { return properties_; }

    // Whether `other` is this type or one of its bases.
    bool IsSameOrDerivedFrom(const TypeDescriptor* other) const noexcept;

    // Converts a pointer to an object of this type into a pointer to its base `target`
    // (this type or one of its bases); throws InvalidCastException otherwise.
    void* CastTo(void* self, const TypeDescriptor* target) const;

private:
    template <typename T>
    friend class TypeBuilder;

    std::type_index type_;
    std::string name_;
    const TypeDescriptor* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    std::vector<std::unique_ptr<MethodInfo>> methods_;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::vector<std::unique_ptr<PropertyInfo>> properties_;
};

// Builds one member's declaration: its records and, for methods, parameter names and defaults.
template <typename Info>
class MemberBuilder {
public:
    explicit MemberBuilder(Info& info) : info_(info) {}

    // Declares a console record on the member (copied).
    template <typename Attribute>
        requires std::derived_from<Attribute, ICMDAttribute>
    MemberBuilder& With(Attribute attribute) {
        info_.attributes.push_back(std::make_shared<const Attribute>(std::move(attribute)));
        return *this;
    }

    // Names the parameters in order (methods only).
    MemberBuilder& Parameters(std::initializer_list<std::string> names)
        requires std::same_as<Info, MethodInfo>
    {
        std::size_t index = 0;
        for (const std::string& name : names) {
            if (index == info_.parameters.size()) {
                throw Runtime::ArgumentException("More parameter names than parameters.", "names");
            }
            info_.parameters[index++].name = name;
        }
        return *this;
    }

    // Gives parameter `index` a default value of the parameter's own type.
    template <typename V>
    MemberBuilder& Default(std::size_t index, V value)
        requires std::same_as<Info, MethodInfo>
    {
        if (index >= info_.parameters.size()) {
            throw Runtime::ArgumentOutOfRangeException("Index was out of range.", "index");
        }
        if (info_.parameters[index].type != typeid(V)) {
            throw Runtime::ArgumentException("The default value does not have the parameter's type.", "value");
        }
        info_.parameters[index].defaultValue = std::move(value);
        return *this;
    }

    // Declares a record on parameter `index` (methods only).
    template <typename Attribute>
        requires std::derived_from<Attribute, ICMDAttribute>
    MemberBuilder& ParameterWith(std::size_t index, Attribute attribute)
        requires std::same_as<Info, MethodInfo>
    {
        if (index >= info_.parameters.size()) {
            throw Runtime::ArgumentOutOfRangeException("Index was out of range.", "index");
        }
        info_.parameters[index].attributes.push_back(std::make_shared<const Attribute>(std::move(attribute)));
        return *this;
    }

    Info& Member() noexcept { return info_; }

private:
    Info& info_;
};

namespace Detail {

template <typename A>
using Plain = std::remove_cvref_t<A>;

// Calls f with the arguments unpacked from their std::any boxes; a missing or mistyped
// argument throws.
template <typename... A, typename F, std::size_t... I>
std::any CallUnpacked(F&& f, std::span<const std::any> args, std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) {
        throw Runtime::ArgumentException("Parameter count mismatch.", "args");
    }
    const auto unbox = [&args]<typename T>(std::size_t index) -> const T& {
        const T* value = std::any_cast<T>(&args[index]);
        if (value == nullptr) {
            throw Runtime::ArgumentException("Object of the wrong type was passed as an argument.", "args");
        }
        return *value;
    };
    using Result = decltype(f(unbox.template operator()<Plain<A>>(I)...));
    if constexpr (std::is_void_v<Result>) {
        f(unbox.template operator()<Plain<A>>(I)...);
        return {};
    } else if constexpr (std::is_same_v<Result, Engine::Routine>) {
        return std::any(ConsoleRoutine(std::make_shared<Engine::Routine>(f(unbox.template operator()<Plain<A>>(I)...))));
    } else {
        return std::any(f(unbox.template operator()<Plain<A>>(I)...));
    }
}

// Makes an enumeration's names known to the console's converters.
template <typename V>
void NoteValueType() {
    if constexpr (std::is_enum_v<V>) {
        ValueTypes::RegisterEnum<V>();
    }
}

template <typename... A>
std::vector<ParameterInfo> ParametersOf() {
    (NoteValueType<Plain<A>>(), ...);
    std::vector<ParameterInfo> parameters;
    std::size_t index = 0;
    ((parameters.push_back(ParameterInfo{"arg" + std::to_string(index++), typeid(Plain<A>), {}, {}})), ...);
    return parameters;
}

}  // namespace Detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeDescriptor& descriptor) : descriptor_(descriptor) {}

    // Declares B as the base type; its own description is looked up (or made) at once.
    template <typename B>
        requires std::derived_from<T, B>
    TypeBuilder& Base();

    template <typename R, typename... A>
    MemberBuilder<MethodInfo> Method(std::string name, R (T::*method)(A...),
                                     MemberAccess access = MemberAccess::Public) {
        return AddMethod<R, A...>(std::move(name), access, false,
                                  [method](void* self, std::span<const std::any> args) {
                                      T* const object = static_cast<T*>(self);
                                      return Detail::CallUnpacked<A...>(
                                          [object, method](auto&&... a) { return (object->*method)(a...); }, args,
                                          std::index_sequence_for<A...>{});
                                  });
    }

    template <typename R, typename... A>
    MemberBuilder<MethodInfo> Method(std::string name, R (T::*method)(A...) const,
                                     MemberAccess access = MemberAccess::Public) {
        return AddMethod<R, A...>(std::move(name), access, false,
                                  [method](void* self, std::span<const std::any> args) {
                                      const T* const object = static_cast<const T*>(self);
                                      return Detail::CallUnpacked<A...>(
                                          [object, method](auto&&... a) { return (object->*method)(a...); }, args,
                                          std::index_sequence_for<A...>{});
                                  });
    }

    template <typename R, typename... A>
    MemberBuilder<MethodInfo> StaticMethod(std::string name, R (*function)(A...),
                                           MemberAccess access = MemberAccess::Public) {
        return AddMethod<R, A...>(std::move(name), access, true,
                                  [function](void*, std::span<const std::any> args) {
                                      return Detail::CallUnpacked<A...>(
                                          [function](auto&&... a) { return function(a...); }, args,
                                          std::index_sequence_for<A...>{});
                                  });
    }

    template <typename V>
    MemberBuilder<FieldInfo> Field(std::string name, V T::*field, MemberAccess access = MemberAccess::Public) {
        auto info = NewValueMember<FieldInfo, V>(std::move(name), access, false);
        info->get = [field](void* self) { return std::any(static_cast<T*>(self)->*field); };
        info->set = [field](void* self, const std::any& value) {
            static_cast<T*>(self)->*field = Unbox<V>(value);
        };
        return Keep(descriptor_.fields_, std::move(info));
    }

    template <typename V>
    MemberBuilder<FieldInfo> StaticField(std::string name, V* field, MemberAccess access = MemberAccess::Public) {
        auto info = NewValueMember<FieldInfo, V>(std::move(name), access, true);
        info->get = [field](void*) { return std::any(*field); };
        info->set = [field](void*, const std::any& value) { *field = Unbox<V>(value); };
        return Keep(descriptor_.fields_, std::move(info));
    }

    // A property from a getter and an optional setter member function.
    template <typename V>
    MemberBuilder<PropertyInfo> Property(std::string name, V (T::*getter)() const, void (T::*setter)(V) = nullptr,
                                         MemberAccess access = MemberAccess::Public) {
        using Value = Detail::Plain<V>;
        auto info = NewValueMember<PropertyInfo, Value>(std::move(name), access, false);
        info->get = [getter](void* self) { return std::any(Value((static_cast<const T*>(self)->*getter)())); };
        if (setter != nullptr) {
            info->set = [setter](void* self, const std::any& value) {
                (static_cast<T*>(self)->*setter)(Unbox<Value>(value));
            };
        }
        return Keep(descriptor_.properties_, std::move(info));
    }

private:
    template <typename V>
    static const V& Unbox(const std::any& value) {
        const V* typed = std::any_cast<V>(&value);
        if (typed == nullptr) {
            throw Runtime::ArgumentException("Object of the wrong type cannot be assigned to the member.", "value");
        }
        return *typed;
    }

    template <typename R, typename... A>
    MemberBuilder<MethodInfo> AddMethod(std::string name, MemberAccess access, bool isStatic,
                                        std::function<std::any(void*, std::span<const std::any>)> invoke) {
        auto info = std::make_unique<MethodInfo>();
        info->name = std::move(name);
        info->declaringType = &descriptor_;
        info->access = access;
        info->isStatic = isStatic;
        info->returnType = typeid(Detail::Plain<R>);
        if constexpr (std::is_void_v<R>) {
            info->returnType = typeid(void);
        }
        info->parameters = Detail::ParametersOf<A...>();
        info->invoke = std::move(invoke);
        return Keep(descriptor_.methods_, std::move(info));
    }

    template <typename Info, typename V>
    std::unique_ptr<Info> NewValueMember(std::string name, MemberAccess access, bool isStatic) {
        auto info = std::make_unique<Info>();
        info->name = std::move(name);
        info->declaringType = &descriptor_;
        info->access = access;
        info->isStatic = isStatic;
        info->valueType = typeid(Detail::Plain<V>);
        Detail::NoteValueType<Detail::Plain<V>>();
        return info;
    }

    template <typename Info>
    static MemberBuilder<Info> Keep(std::vector<std::unique_ptr<Info>>& list, std::unique_ptr<Info> info) {
        list.push_back(std::move(info));
        return MemberBuilder<Info>(*list.back());
    }

    TypeDescriptor& descriptor_;
};

template <typename T>
concept DescribesConsole = requires(TypeBuilder<T>& builder) { T::DescribeConsole(builder); };

// The process-wide table of described types.
class ConsoleTypes {
public:
    // The description of T, made on first use from T::DescribeConsole (or empty when T
    // declares nothing).
    template <typename T>
    static const TypeDescriptor& Of() {
        if (const TypeDescriptor* known = Find(typeid(T))) {
            return *known;
        }
        return Describe<T>(std::string(Runtime::TypeName<T>()), [](TypeBuilder<T>& builder) {
            if constexpr (DescribesConsole<T>) {
                T::DescribeConsole(builder);
            }
        });
    }

    // Describes T with an explicit function, replacing an earlier description. Records
    // already bound from the old description keep it alive.
    template <typename T>
    static const TypeDescriptor& Describe(std::string name, const std::function<void(TypeBuilder<T>&)>& describe) {
        auto descriptor = std::make_shared<TypeDescriptor>(typeid(T), std::move(name));
        TypeBuilder<T> builder(*descriptor);
        describe(builder);
        return Store(std::move(descriptor));
    }

    static const TypeDescriptor* Find(std::type_index type);

    // Forgets every description (tests).
    static void ResetForTests();

private:
    static const TypeDescriptor& Store(std::shared_ptr<TypeDescriptor> descriptor);
};

template <typename T>
template <typename B>
    requires std::derived_from<T, B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    descriptor_.base_ = &ConsoleTypes::Of<B>();
    descriptor_.toBase_ = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
    return *this;
}

// An owner object registered as its own type T.
template <typename T>
ObjectRef MakeObjectRef(T* object) {
    return ObjectRef{const_cast<std::remove_const_t<T>*>(object), &ConsoleTypes::Of<std::remove_const_t<T>>()};
}

}  // namespace Vesk::VeskConsole
