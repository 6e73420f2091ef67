#pragma once
// Completion records: a method naming where a command's or a parameter's options come
// from, and a fixed list of options for a parameter. Declared on a method, they are kept
// in its record list; on a parameter, in that parameter's record list.
#include <any>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Vesk/VeskConsole/Console/Attributes/ICMDAttribute.hpp"

namespace Vesk::VeskConsole {

// Completion records carry no console binding of their own; the binding calls only keep it.
class CMDCompletionRecord : public ICMDAttribute {
public:
    const TypeDescriptor* ContainerClass() const override { return binding_.containerClass; }
    void SetContainerClass(const TypeDescriptor* type) override { binding_.containerClass = type; }
    const MethodInfo* GetMethodInfo() const override { return binding_.methodInfo; }
    void SetMethodInfo(const MethodInfo* method) override { binding_.methodInfo = method; }
    const FieldInfo* GetFieldInfo() const override { return binding_.fieldInfo; }
    void SetFieldInfo(const FieldInfo* field) override { binding_.fieldInfo = field; }
    const PropertyInfo* GetPropertyInfo() const override { return binding_.propertyInfo; }
    void SetPropertyInfo(const PropertyInfo* property) override { binding_.propertyInfo = property; }
    ObjectRef ObjectInstance() const override { return binding_.objectInstance; }
    void SetObjectInstance(ObjectRef owner) override { binding_.objectInstance = owner; }
    bool IsAlias() const override { return false; }

protected:
    CMDBinding binding_;
};

class CMDAutoComplete : public CMDCompletionRecord {
public:
    explicit CMDAutoComplete(std::string optionsMethodName) : MethodName(std::move(optionsMethodName)) {}

    std::shared_ptr<ICMDAttribute> Clone() const override {
        auto copy = std::make_shared<CMDAutoComplete>(*this);
        copy->binding_ = {};
        return copy;
    }

    std::string MethodName;
};

class CMDAutoCompleteOptions : public CMDCompletionRecord {
public:
    // Any values: CMDAutoCompleteOptions{0.0f, 0.25f, 0.5f} or CMDAutoCompleteOptions{100, 500}.
    template <typename... V>
        requires(!(std::is_same_v<std::remove_cvref_t<V>, CMDAutoCompleteOptions> || ...))
    explicit CMDAutoCompleteOptions(V... options) : Options{std::any(std::move(options))...} {}

    std::shared_ptr<ICMDAttribute> Clone() const override {
        auto copy = std::make_shared<CMDAutoCompleteOptions>(*this);
        copy->binding_ = {};
        return copy;
    }

    std::vector<std::any> Options;
};

}  // namespace Vesk::VeskConsole
