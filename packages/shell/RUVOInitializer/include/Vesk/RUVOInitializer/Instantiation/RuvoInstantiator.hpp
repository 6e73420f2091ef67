#pragma once
// Creates SDK modules by type, always after the modules the module's constructor takes
// (ModuleDependencies, depth first), writes each into its slot of the registry and keeps
// every created module on a disposal stack so that DisposeAll tears them down in reverse
// creation order.
//
// A type without a factory raises InitializingTypeFailed and stays null (no exception); a
// factory's exception leaves InitializeInstance at once, and the dependencies created
// before it stay. A created type is remembered for good: after DisposeAll it is never
// created again.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <Runtime/Event.hpp>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVOInitializer/Instantiation/ModuleType.hpp"

namespace Vesk::RUVOInitializer {

using ModulePtr = std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule>;

// The events MetricsUtil listens to.
class ITypeInstantiator {
public:
    virtual ~ITypeInstantiator() = default;
    ::Runtime::Event<ModuleType> RegisterTypeBegin;
    ::Runtime::Event<ModuleType> RegisterTypeCompleted;
    ::Runtime::Event<ModuleType> InitializingTypeBegin;
    ::Runtime::Event<ModuleType> InitializingTypeCompleted;
    ::Runtime::Event<ModuleType> InitializingTypeFailed;
};

// Created modules, last on top; disposed once, top first.
class DisposingQueue {
public:
    // Runs the factory; a non-null result is pushed onto the stack. A stand-in is only
    // dropped at Dispose: it holds no native instance.
    ModulePtr With(ModuleType type, const std::function<ModulePtr()>& factory, bool standIn = false);
    // Pops and disposes every stacked module, once. A module whose Dispose throws is
    // logged and dropped, and the others are disposed all the same.
    void Dispose();
    bool IsDisposed() const noexcept { return isDisposed_; }

private:
    struct Entry {
        ModuleType type;
        ModulePtr module;
        bool standIn = false;
    };
    bool isDisposed_ = false;
    std::vector<Entry> disposables_;
};

class RuvoInstantiator final : public ITypeInstantiator {
public:
    using Factory = std::function<ModulePtr()>;
    using Slots = std::array<ModulePtr, ModuleTypeCount>;

    // slots: the registry's module fields; they must outlive the instantiator.
    explicit RuvoInstantiator(Slots& slots) : slots_(&slots) {}

    // Stores the factory of type (a second registration replaces the first).
    void RegisterModule(ModuleType type, Factory factory);
    // Marks type as a stand-in of the shell (dropped without Dispose).
    void MarkStandIn(ModuleType type, bool standIn) noexcept { standIns_[IndexOf(type)] = standIn; }
    bool HasFactory(ModuleType type) const noexcept { return static_cast<bool>(factories_[IndexOf(type)]); }

    // Creates type after its dependencies, unless it was created before.
    void InitializeInstance(ModuleType type);
    bool IsModuleInitialized(ModuleType type) const noexcept { return instantiated_[IndexOf(type)]; }

    // Disposes the stack (reverse creation order), then nulls every slot.
    void DisposeAll();

private:
    Slots* slots_;
    std::array<Factory, ModuleTypeCount> factories_{};
    std::array<bool, ModuleTypeCount> instantiated_{};
    std::array<bool, ModuleTypeCount> standIns_{};
    DisposingQueue disposingQueue_;
};

}  // namespace Vesk::RUVOInitializer
