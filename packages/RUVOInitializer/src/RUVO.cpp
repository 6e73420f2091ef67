/*
 * Creates modules on demand from factories keyed by type and tears them down in reverse. The typed
 * accessors all end in the GetModule lookup, which caches the result in its entry and records the
 * type in creationOrder. Destroy walks that list backwards, so a module goes before those its
 * factory requested. Nothing here locks, so callers must not use one registry from several threads
 * at once.
 */
#include "Vesk/RUVOInitializer/RUVO.hpp"

#include <exception>

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>

#include "Pemble/Shared/RUVO/Mocks/IdentityMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TermsOfUseMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TrackingMock.hpp"

namespace Vesk::RUVOInitializer {

using ::Vesk::RUVO::Identity::API::IIdentity;
using ::Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews;
using ::Vesk::RUVO::Tracking::API::ITracking;

RUVO::RUVO(std::shared_ptr<const RuvoRunConfiguration> configuration) : configuration(std::move(configuration)) {
    RegisterMockFactories();
}

RUVO::~RUVO() { Destroy(); }

// The native modules are not part of this build: each module the shell uses is its mock.
void RUVO::RegisterMockFactories() {
    RegisterStandInFactory<ITracking>("Tracking",
                                      [](RUVO&) { return std::make_shared<Pemble::Shared::TrackingMock>(); });
    RegisterStandInFactory<IIdentity>("Identity",
                                      [](RUVO&) { return std::make_shared<Pemble::Shared::IdentityMock>(); });
    RegisterStandInFactory<ITermsOfUseViews>("TermsOfUseViews",
                                             [](RUVO&) { return std::make_shared<Pemble::Shared::TermsOfUseMock>(); });
}

std::shared_ptr<ITracking> RUVO::Tracking() { return GetModule<ITracking>(); }

std::shared_ptr<IIdentity> RUVO::Identity() { return GetModule<IIdentity>(); }

std::shared_ptr<ITermsOfUseViews> RUVO::TermsOfUseViews() { return GetModule<ITermsOfUseViews>(); }

std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule> RUVO::GetModule(const std::type_index type) {
    if (destroyed) {
        return nullptr;
    }
    const auto found = entries.find(type);
    if (found == entries.end() || !found->second.make) {
        return nullptr;
    }
    Entry& entry = found->second;
    if (entry.module) {
        return entry.module;
    }
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::IRuvoModule> module;
    try {
        // A factory may call back into the registry. If A asks for B here, B is recorded first,
        // creationOrder becomes B, A, and Destroy releases A before B. The entry reference
        // survives registrations made meanwhile, because unordered_map never moves its elements.
        module = entry.make(*this);
    } catch (const std::exception& error) {
        // Nothing has been stored yet, so the entry stays empty and can be retried. A nested
        // failure gathers one prefix per module on its way out.
        throw ::Runtime::InvalidOperationException("Unable to instantiate " + entry.name + ": " + error.what());
    }
    // The factory may have asked for this module itself; keep the first one made.
    if (!entry.module) {
        entry.module = std::move(module);
        creationOrder.push_back(type);
    }
    return entry.module;
}

void RUVO::InstantiateModules() {
    for (const std::type_index type : registrationOrder) {
        GetModule(type);
    }
}

void RUVO::Destroy() {
    if (destroyed) {
        return;
    }
    // Set before the loop so that a module asking for another during its own Dispose gets null
    // instead of creating one, and a nested Destroy returns at once.
    destroyed = true;
    for (auto it = creationOrder.rbegin(); it != creationOrder.rend(); ++it) {
        Entry& entry = entries.at(*it);
        if (!entry.module) {
            continue;
        }
        if (entry.standIn) {
            entry.module.reset();
            continue;
        }
        // One module failing to let go must not keep the others alive.
        try {
            entry.module->Dispose();
        } catch (const std::exception& error) {
            Engine::Debug::LogError("RUVO: disposing " + entry.name + " failed: " + error.what());
        }
        // Only the registry's reference goes; a caller still holding the pointer keeps the
        // disposed object alive.
        entry.module.reset();
    }
    creationOrder.clear();
}

}  // namespace Vesk::RUVOInitializer
