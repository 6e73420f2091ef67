#pragma once
// Members of a described type by name (any access, instance and static, inherited ones
// included), wrapped as callables on an owner.
#include <any>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::VeskConsole {

class CMDWidget;

class ReflectionUtils {
public:
    using Function = std::function<std::any(std::span<const std::any>)>;

    // The first member of that name on the type, then on its bases; null when none.
    static const MethodInfo* FindMethod(const TypeDescriptor& type, const std::string& name);
    static const FieldInfo* FindField(const TypeDescriptor& type, const std::string& name);
    static const PropertyInfo* FindProperty(const TypeDescriptor& type, const std::string& name);

    // The owner's method without parameters named funcName, as an action; the warning
    // "No declaring type found" when the widget has no member.
    static std::function<void()> GetVoidFunctionOnWidgetOwner(const CMDWidget& widget, const std::string& funcName);
    // The warning "<name> not found. It should have no parameters and void type" when absent.
    static std::function<void()> GetVoidFunc(const std::string& sourceName, const TypeDescriptor& declaringType,
                                             ObjectRef ownerInstance);

    // A method, else a field, else a property of that name whose type is `result`;
    // "No valid method/field/property {0} in class {1}" when there is none.
    static Function GetFunctionFromObject(const std::string& name, const TypeDescriptor& declaringType,
                                          ObjectRef ownerInstance, std::type_index result);
    // None when absent; "Method {0} should return an {1} type" for another result type.
    static std::optional<Function> GetMethod(const std::string& name, const TypeDescriptor& declaringType,
                                             ObjectRef ownerInstance, std::type_index result);
    // The field's value whatever the arguments; "Field {0} should be of an {1} type".
    static std::optional<Function> GetField(const std::string& name, const TypeDescriptor& declaringType,
                                            ObjectRef ownerInstance, std::type_index result);
    // "Property {0} should be of an {1} type".
    static std::optional<Function> GetProperty(const std::string& name, const TypeDescriptor& declaringType,
                                               ObjectRef ownerInstance, std::type_index result);
};

}  // namespace Vesk::VeskConsole
