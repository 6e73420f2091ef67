#pragma once
// Declares a method as a console command, and a second name for a command line.
#include <memory>
#include <string>

#include "Engine/KeyCode.hpp"
#include "Vesk/VeskConsole/Console/Attributes/ICMDAttribute.hpp"

namespace Vesk::VeskConsole {

class AutoCompleteHandler;

class CMDCommand : public ICMDAttribute {
public:
    explicit CMDCommand(std::string description = "", bool hiddenInList = false,
                        Engine::KeyCode shortcut = Engine::KeyCode::None)
        : IsHiddenInList(hiddenInList), Description(std::move(description)), Shortcut(shortcut) {}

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

    std::shared_ptr<ICMDAttribute> Clone() const override {
        auto copy = std::make_shared<CMDCommand>(*this);
        copy->binding_ = {};
        copy->autoCompleteHandler = nullptr;
        return copy;
    }

    // Left out of listings and of command-name completion.
    bool IsHiddenInList = false;
    std::string Description;
    // Runs the command when pressed; None means no shortcut.
    Engine::KeyCode Shortcut = Engine::KeyCode::None;
    // Argument completion, built when the command is found on a registered type.
    std::shared_ptr<const AutoCompleteHandler> autoCompleteHandler;

protected:
    CMDBinding binding_;
};

// Stands for the command line CommandToRun under the name AliasName.
class CMDCommandAlias : public CMDCommand {
public:
    CMDCommandAlias(std::string aliasName, std::string commandToRun, std::string description = "",
                    bool hiddenInList = false, Engine::KeyCode shortcut = Engine::KeyCode::None)
        : CMDCommand(std::move(description), hiddenInList, shortcut),
          CommandToRun(std::move(commandToRun)),
          AliasName(std::move(aliasName)) {}

    bool IsAlias() const override { return true; }

    std::shared_ptr<ICMDAttribute> Clone() const override {
        auto copy = std::make_shared<CMDCommandAlias>(*this);
        copy->binding_ = {};
        copy->autoCompleteHandler = nullptr;
        return copy;
    }

    std::string CommandToRun;
    std::string AliasName;
};

}  // namespace Vesk::VeskConsole
