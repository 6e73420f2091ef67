#pragma once
// The binding every console record receives when a registry finds it on a registered
// type: the declaring type, the member it sits on and the owner object.
#include <memory>

#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::VeskConsole {

class ICMDAttribute {
public:
    virtual ~ICMDAttribute() = default;

    virtual const TypeDescriptor* ContainerClass() const = 0;
    virtual void SetContainerClass(const TypeDescriptor* type) = 0;
    virtual const MethodInfo* GetMethodInfo() const = 0;
    virtual void SetMethodInfo(const MethodInfo* method) = 0;
    virtual const FieldInfo* GetFieldInfo() const = 0;
    virtual void SetFieldInfo(const FieldInfo* field) = 0;
    virtual const PropertyInfo* GetPropertyInfo() const = 0;
    virtual void SetPropertyInfo(const PropertyInfo* property) = 0;
    virtual ObjectRef ObjectInstance() const = 0;
    virtual void SetObjectInstance(ObjectRef owner) = 0;
    // True for records that stand for another command by name.
    virtual bool IsAlias() const = 0;

    // A fresh, unbound copy of the record as declared; the registries bind copies so one
    // declaration can serve several registrations.
    virtual std::shared_ptr<ICMDAttribute> Clone() const = 0;

protected:
    ICMDAttribute() = default;
    ICMDAttribute(const ICMDAttribute&) = default;
    ICMDAttribute& operator=(const ICMDAttribute&) = default;
};

// The binding fields shared by every record.
class CMDBinding {
public:
    const TypeDescriptor* containerClass = nullptr;
    const MethodInfo* methodInfo = nullptr;
    const FieldInfo* fieldInfo = nullptr;
    const PropertyInfo* propertyInfo = nullptr;
    ObjectRef objectInstance;
};

}  // namespace Vesk::VeskConsole
