/*
 * Finds reflected members by name and wraps them as callables bound to an owner object. Lookups
 * climb from the given type through its bases. GetFunctionFromObject tries methods, then fields,
 * then properties, and hands back one uniform callable that produces a value of the requested
 * type. The void variants report a missing member with a warning and an empty function, whereas
 * the value variant throws.
 */
#include "Vesk/VeskConsole/Console/Helpers/ReflectionUtils.hpp"

#include <vector>

#include "Engine/Debug.hpp"
#include "Runtime/Format.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDWidget.hpp"

namespace Vesk::VeskConsole {

namespace {

// The nearest declaration wins, so a derived member hides a base member of the same name. Names
// compare in exact case. The result points into the descriptor, which owns the member, and is null
// when the chain ends without a hit.
template <typename Info>
const Info* FindIn(const TypeDescriptor& type, const std::string& name,
                   const std::vector<std::unique_ptr<Info>>& (TypeDescriptor::*members)() const) {
    for (const TypeDescriptor* current = &type; current != nullptr; current = current->BaseType()) {
        for (const auto& member : (current->*members)()) {
            if (member->name == name) {
                return member.get();
            }
        }
    }
    return nullptr;
}

}  // namespace

const MethodInfo* ReflectionUtils::FindMethod(const TypeDescriptor& type, const std::string& name) {
    return FindIn(type, name, &TypeDescriptor::DeclaredMethods);
}

const FieldInfo* ReflectionUtils::FindField(const TypeDescriptor& type, const std::string& name) {
    return FindIn(type, name, &TypeDescriptor::DeclaredFields);
}

const PropertyInfo* ReflectionUtils::FindProperty(const TypeDescriptor& type, const std::string& name) {
    return FindIn(type, name, &TypeDescriptor::DeclaredProperties);
}

// Looks for the function on the class that declares the widget's field or property, and on its
// bases. A function found just in a class derived from that one is not seen. The result may be
// empty, so callers must test it before calling.
std::function<void()> ReflectionUtils::GetVoidFunctionOnWidgetOwner(const CMDWidget& widget,
                                                                    const std::string& funcName) {
    const ValueMemberInfo* member = widget.GetFieldInfo();
    // A widget may sit on a field or on a property; the field is asked first.
    if (member == nullptr) {
        member = widget.GetPropertyInfo();
    }
    if (member == nullptr || member->declaringType == nullptr) {
        Engine::Debug::LogWarning("No declaring type found");
        return {};
    }
    return GetVoidFunc(funcName, *member->declaringType, widget.ObjectInstance());
}

std::function<void()> ReflectionUtils::GetVoidFunc(const std::string& sourceName, const TypeDescriptor& declaringType,
                                                   ObjectRef ownerInstance) {
    const MethodInfo* const method = FindMethod(declaringType, sourceName);
    if (method == nullptr) {
        Engine::Debug::LogWarning(sourceName + " not found. It should have no parameters and void type");
        return {};
    }
    // Captures a raw method pointer, so the type's descriptor must outlive the function. The owner
    // is resolved at call time: a non-static method without a target throws then, not here.
    return [method, ownerInstance] { method->Invoke(ownerInstance, {}); };
}

ReflectionUtils::Function ReflectionUtils::GetFunctionFromObject(const std::string& name,
                                                                 const TypeDescriptor& declaringType,
                                                                 ObjectRef ownerInstance, std::type_index result) {
    // Absence and mismatch differ: a name not found moves on to the next kind, but a wrong type
    // throws at once. A method with the wrong return type therefore blocks a field of the same
    // name.
    if (auto function = GetMethod(name, declaringType, ownerInstance, result)) {
        return *function;
    }
    if (auto function = GetField(name, declaringType, ownerInstance, result)) {
        return *function;
    }
    if (auto function = GetProperty(name, declaringType, ownerInstance, result)) {
        return *function;
    }
    throw Runtime::Exception(
        Runtime::Format("No valid method/field/property {0} in class {1}", name, declaringType.Name()));
}

std::optional<ReflectionUtils::Function> ReflectionUtils::GetMethod(const std::string& name,
                                                                    const TypeDescriptor& declaringType,
                                                                    ObjectRef ownerInstance, std::type_index result) {
    const MethodInfo* const method = FindMethod(declaringType, name);
    if (method == nullptr) {
        return std::nullopt;
    }
    // Types must be identical, with no conversion: a method returning int is refused when float is
    // asked for.
    if (method->returnType != result) {
        throw Runtime::Exception(Runtime::Format("Method {0} should return an {1} type",
                                                 ValueTypes::ShortName(method->returnType), ValueTypes::ShortName(result)));
    }
    // The only kind of the three that passes the call's arguments on.
    return Function([method, ownerInstance](std::span<const std::any> args) { return method->Invoke(ownerInstance, args); });
}

std::optional<ReflectionUtils::Function> ReflectionUtils::GetField(const std::string& name,
                                                                   const TypeDescriptor& declaringType,
                                                                   ObjectRef ownerInstance, std::type_index result) {
    const FieldInfo* const field = FindField(declaringType, name);
    if (field == nullptr) {
        return std::nullopt;
    }
    if (field->valueType != result) {
        throw Runtime::Exception(Runtime::Format("Field {0} should be of an {1} type",
                                                 ValueTypes::ShortName(field->valueType), ValueTypes::ShortName(result)));
    }
    // Ignores its arguments and reads the field on each call, so it yields the current value, not
    // the one at lookup time.
    return Function([field, ownerInstance](std::span<const std::any>) { return field->GetValue(ownerInstance); });
}

std::optional<ReflectionUtils::Function> ReflectionUtils::GetProperty(const std::string& name,
                                                                      const TypeDescriptor& declaringType,
                                                                      ObjectRef ownerInstance, std::type_index result) {
    const PropertyInfo* const property = FindProperty(declaringType, name);
    if (property == nullptr) {
        return std::nullopt;
    }
    if (property->valueType != result) {
        throw Runtime::Exception(Runtime::Format("Property {0} should be of an {1} type",
                                                 ValueTypes::ShortName(property->valueType),
                                                 ValueTypes::ShortName(result)));
    }
    // The getter runs on every call, including any side effects it has; arguments are ignored as
    // for fields.
    return Function(
        [property, ownerInstance](std::span<const std::any>) { return property->GetValue(ownerInstance); });
}

}  // namespace Vesk::VeskConsole
