/*
 * Binds app-start and focus reporting to the native library. The constructor creates the native
 * instance from the pointers of fourteen modules; both operations then fetch the block through
 * Native() and pass its state as the first argument. OnAppStart also works in the other direction:
 * it lays the module record out in native memory, lets the library see it, and hands back whatever
 * the record holds afterwards.
 */
#include "Vesk/RUVO/LifecycleTracking/API/LifecycleTracking.hpp"

#include <cstddef>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "ruvo_lifecycle_tracking.h"

namespace Vesk::RUVO::LifecycleTracking::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

// These checks stop the build when the C header's layout moves away from what the code below
// writes: two 8-byte text pointers, name at 0 and version at 8, 16 bytes together.
static_assert(sizeof(LifecycleTrackingModule) == 32);
static_assert(sizeof(Marshaling_C_API_AppClientModuleVersion) == 16);
static_assert(offsetof(Marshaling_C_API_AppClientModuleVersion, version) == 8);

namespace {

// Copies the text, so the result outlives the native memory it came from; null becomes nullopt and
// stays distinct from an empty text.
std::optional<std::string> CopyText(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

LifecycleTracking::LifecycleTracking(Dependency logger, Dependency trackingIdProvider,
                                     Dependency signInSourceProvider, Dependency cuidProvider,
                                     Dependency deviceInfo, Dependency time, Dependency timer,
                                     Dependency fileSystem, Dependency rootDirProvider, Dependency tracking,
                                     Dependency jsonRpc, Dependency urlProvider, Dependency androidInfo,
                                     Dependency androidActivityProvider, const std::int32_t veskAppId) {
    // Arguments go by position, and the instance pointers do not tell one module from another, so
    // keep the order of the C signature.
    Instantiate<decltype(&::ruvo_lifecycle_tracking_instantiate_android)>(
        NativeInstanceOf(logger), NativeInstanceOf(trackingIdProvider),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(cuidProvider), NativeInstanceOf(deviceInfo),
        NativeInstanceOf(time), NativeInstanceOf(timer), NativeInstanceOf(fileSystem),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(tracking), NativeInstanceOf(jsonRpc),
        NativeInstanceOf(urlProvider), NativeInstanceOf(androidInfo),
        NativeInstanceOf(androidActivityProvider), veskAppId);
}

void LifecycleTracking::OnAppStart(const std::string& buildString, const std::string& referrer,
                                   const std::string& channelId,
                                   std::shared_ptr<Data::AppClientModuleVersion>& appClientModuleVersions,
                                   const std::uint32_t appClientModuleCount) {
    const auto native = Native();
    // Without a record there is nothing to marshal or read back: the library gets a null pointer,
    // the count goes through unchanged and the caller's pointer stays null.
    if (!appClientModuleVersions) {
        native.api.on_app_start(native.state, buildString.c_str(), referrer.c_str(), channelId.c_str(),
                                nullptr, appClientModuleCount);
        return;
    }
    // One 16-byte record with each text in a block of its own, read back after the call.
    Marshaling::MultiLevelStructAllocator allocator;
    // Sizing comes before Alloc, which comes before any text or address is taken from the
    // allocator.
    allocator.CalculateBufferSection<Marshaling_C_API_AppClientModuleVersion>(appClientModuleVersions.get());
    allocator.Alloc();
    const Marshaling_C_API_AppClientModuleVersion record{
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(appClientModuleVersions->Name))),
        static_cast<const char*>(
            Marshaling::ToPointer(allocator.StringToPtr(appClientModuleVersions->Version)))};
    auto* const nativeRecord = static_cast<Marshaling_C_API_AppClientModuleVersion*>(
        Marshaling::ToPointer(allocator.GetAddress(appClientModuleVersions.get())));
    *nativeRecord = record;
    native.api.on_app_start(native.state, buildString.c_str(), referrer.c_str(), channelId.c_str(),
                            nativeRecord, appClientModuleCount);
    // The caller's pointer is moved to a new object, so other holders of the old one keep the old
    // values. The texts must be copied before Dispose, as the record belongs to the allocator.
    appClientModuleVersions = std::make_shared<Data::AppClientModuleVersion>(
        Data::AppClientModuleVersion{CopyText(nativeRecord->name), CopyText(nativeRecord->version)});
    allocator.Dispose();
}

void LifecycleTracking::OnAppGotFocus() {
    const auto native = Native();
    native.api.on_app_got_focus(native.state);
}

}  // namespace Vesk::RUVO::LifecycleTracking::API
