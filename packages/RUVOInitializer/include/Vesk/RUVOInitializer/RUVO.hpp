#pragma once
// The SDK's module registry: one factory per module, each module made on the first
// request of its accessor (after the modules its factory asks for) and the same object
// handed out afterwards. An accessor answers null when no factory is registered for the
// module or after Destroy; a factory that throws makes the accessor throw
// InvalidOperationException "Unable to instantiate <module>: <reason>", and the next
// request tries again.
//
// The registry of this build registers factories of the shell's mock modules.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Vesk/RUVO/Identity/API/IIdentity.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"
#include "Vesk/RUVO/Tracking/API/ITracking.hpp"
#include "Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp"

namespace Vesk::RUVOInitializer {

class RUVO {
public:
    template <typename T>
    using Factory = std::function<std::shared_ptr<T>(RUVO&)>;

    // Registers the mock module factories.
    explicit RUVO(std::shared_ptr<const RuvoRunConfiguration> configuration);
    ~RUVO();
    RUVO(const RUVO&) = delete;
    RUVO& operator=(const RUVO&) = delete;

    std::shared_ptr<::Vesk::RUVO::Tracking::API::ITracking> Tracking();
    std::shared_ptr<::Vesk::RUVO::Identity::API::IIdentity> Identity();
    std::shared_ptr<::Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews> TermsOfUseViews();

    // Replaces the factory of module T (a module type of the SDK), forgetting no made module.
    template <typename T>
    void RegisterFactory(std::string moduleName, Factory<T> factory) {
        const std::type_index type(typeid(T));
        if (entries.find(type) == entries.end()) {
            registrationOrder.push_back(type);
        }
        Entry& entry = entries[type];
        entry.name = std::move(moduleName);
        entry.standIn = false;
        entry.make = [factory = std::move(factory)](RUVO& registry) -> std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule> {
            return factory(registry);
        };
    }

    // The module T, made on first request; null without a factory or after Destroy.
    template <typename T>
    std::shared_ptr<T> GetModule() {
        return std::dynamic_pointer_cast<T>(GetModule(std::type_index(typeid(T))));
    }

    // Modules made so far, in creation order.
    std::size_t CreatedModuleCount() const noexcept { return creationOrder.size(); }

    // Makes every registered module that is not made yet, in registration order. The
    // first failure ends the pass with its exception; the modules made before it stay.
    void InstantiateModules();

    // Disposes every made module in reverse creation order (a module whose Dispose throws
    // is logged and dropped all the same); accessors then answer null. Runs again harmlessly.
    // Stand-in modules are dropped without Dispose: they hold no native instance, and a
    // stand-in may leave Dispose unimplemented.
    void Destroy();

    const std::shared_ptr<const RuvoRunConfiguration>& Configuration() const noexcept { return configuration; }

private:
    struct Entry {
        std::string name;
        std::function<std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule>(RUVO&)> make;
        std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule> module;
        bool standIn = false;
    };

    template <typename T>
    void RegisterStandInFactory(std::string moduleName, Factory<T> factory) {
        RegisterFactory<T>(std::move(moduleName), std::move(factory));
        entries[std::type_index(typeid(T))].standIn = true;
    }

    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule> GetModule(std::type_index type);
    void RegisterMockFactories();

    std::shared_ptr<const RuvoRunConfiguration> configuration;
    std::unordered_map<std::type_index, Entry> entries;
    std::vector<std::type_index> registrationOrder;
    std::vector<std::type_index> creationOrder;
    bool destroyed = false;
};

}  // namespace Vesk::RUVOInitializer

RUNTIME_TYPE_NAME(Vesk::RUVOInitializer::RUVO, "Vesk.RUVOInitializer.RUVO");
