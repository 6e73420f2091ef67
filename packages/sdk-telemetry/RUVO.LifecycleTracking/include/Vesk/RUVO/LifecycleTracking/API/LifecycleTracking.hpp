/*
 * Binds two app events, start and focus gained, to a native library. The descriptor tells the
 * NativeModule base which library, symbols and block type to use, and the class adds the two calls
 * of the interface. Construction takes the modules this one depends on and an integer app id, and
 * has to succeed before either event can be reported.
 */
#pragma once
// Lifecycle tracking over libruvo-lifecycle-tracking. Its fourteen dependencies reach the
// library only as native instance pointers (0 for a null one), so they are taken as modules
// of any kind; the order is the library's.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/LifecycleTracking/API/ILifecycleTracking.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// An incomplete type is enough for the alias in the descriptor; code that reads the block needs
// the full definition.
struct LifecycleTrackingModule;

namespace Vesk::RUVO::LifecycleTracking::API {

struct LifecycleTrackingDescriptor {
    using Block = ::LifecycleTrackingModule;
    static constexpr std::string_view ModuleName = "LifecycleTracking";
    static constexpr const char* LibraryName = "libruvo-lifecycle-tracking";
    // Only the instantiate name has the _android ending. Both names are plain strings, so the
    // compiler cannot notice one that differs from the library's export.
    static constexpr const char* InstantiateSymbol = "ruvo_lifecycle_tracking_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_lifecycle_tracking_free";
    // Listed in the order of the constructor's module parameters, from Logger first to
    // AndroidActivityProvider fourteenth; veskAppId has no entry because it is a number, not a
    // module. Those parameters share one type, so a swapped pair such as time and timer compiles
    // without complaint. Change the list and the constructor together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::AndroidInfo,
        ModuleApiBase::ModuleType::AndroidActivityProvider};
};

class LifecycleTracking : public ModuleApiBase::Bindings::NativeModule<LifecycleTrackingDescriptor>,
                          public ILifecycleTracking {
public:
    using Descriptor = LifecycleTrackingDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // No instance throws "Unable to instantiate LifecycleTracking Module.".
    LifecycleTracking(Dependency logger, Dependency trackingIdProvider, Dependency signInSourceProvider,
                      Dependency cuidProvider, Dependency deviceInfo, Dependency time, Dependency timer,
                      Dependency fileSystem, Dependency rootDirProvider, Dependency tracking,
                      Dependency jsonRpc, Dependency urlProvider, Dependency androidInfo,
                      Dependency androidActivityProvider, std::int32_t veskAppId);

    // The record pointer is a non-const reference because the call reads the record back, so
    // callers should look at their own variable again afterwards. Nothing ties the count to the
    // record; the caller has to keep the two in step. The three texts are references and cannot be
    // null, only empty.
    void OnAppStart(const std::string& buildString, const std::string& referrer, const std::string& channelId,
                    std::shared_ptr<Data::AppClientModuleVersion>& appClientModuleVersions,
                    std::uint32_t appClientModuleCount) override;
    void OnAppGotFocus() override;
};

}  // namespace Vesk::RUVO::LifecycleTracking::API
