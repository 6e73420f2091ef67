#include "Vesk/RUVOInitializer/Instantiation/RuvoInstantiator.hpp"

#include <exception>
#include <string>

#include <Engine/Debug.hpp>

namespace Vesk::RUVOInitializer {

// A null module is handed back but not stacked, so the stack holds only modules that exist.
ModulePtr DisposingQueue::With(const ModuleType type, const std::function<ModulePtr()>& factory, const bool standIn) {
    ModulePtr module = factory();
    if (module) {
        disposables_.push_back(Entry{type, module, standIn});
    }
    return module;
}

void DisposingQueue::Dispose() {
    if (isDisposed_) {
        return;
    }
    // Marked first: a module that throws from Dispose must not get the stack disposed twice.
    isDisposed_ = true;
    while (!disposables_.empty()) {
        const Entry top = std::move(disposables_.back());
        disposables_.pop_back();
        if (top.standIn) {
            Engine::Debug::Log("RUVO: dropped " + std::string(ModuleTypeName(top.type)) + " (stand-in)");
            continue;
        }
        try {
            top.module->Dispose();
            Engine::Debug::Log("RUVO: disposed " + std::string(ModuleTypeName(top.type)));
        } catch (const std::exception& error) {
            Engine::Debug::LogError("RUVO: disposing " + std::string(ModuleTypeName(top.type)) + " failed: " + error.what());
        }
    }
}

void RuvoInstantiator::RegisterModule(const ModuleType type, Factory factory) {
    RegisterTypeBegin.Invoke(type);
    factories_[IndexOf(type)] = std::move(factory);
    RegisterTypeCompleted.Invoke(type);
}

// Walks the dependencies depth first, so they must not form a cycle: the created flag is set only
// after the factory has run. If the factory throws or returns null, the flag stays unset and a
// later call tries again.
void RuvoInstantiator::InitializeInstance(const ModuleType type) {
    if (instantiated_[IndexOf(type)]) {
        return;
    }
    for (const ModuleType dependency : ModuleDependencies(type)) {
        InitializeInstance(dependency);
    }
    const Factory& factory = factories_[IndexOf(type)];
    if (!factory) {
        InitializingTypeFailed.Invoke(type);
        return;
    }
    InitializingTypeBegin.Invoke(type);
    ModulePtr module = disposingQueue_.With(type, factory, standIns_[IndexOf(type)]);
    InitializingTypeCompleted.Invoke(type);
    if (module) {
        instantiated_[IndexOf(type)] = true;
        Engine::Debug::Log("RUVO: created " + std::string(ModuleTypeName(type)));
    }
    (*slots_)[IndexOf(type)] = std::move(module);
}

void RuvoInstantiator::DisposeAll() {
    disposingQueue_.Dispose();
    slots_->fill(nullptr);
}

}  // namespace Vesk::RUVOInitializer
