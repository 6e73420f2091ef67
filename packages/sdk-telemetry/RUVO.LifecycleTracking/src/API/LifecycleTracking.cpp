#include "Vesk/RUVO/LifecycleTracking/API/LifecycleTracking.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::LifecycleTracking {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(LifecycleTrackingDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_lifecycle_tracking_instantiate_android)>(
        "ruvo_lifecycle_tracking_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_lifecycle_tracking_free)>("ruvo_lifecycle_tracking_free");
    return native;
}

namespace API {

namespace {

std::optional<std::string> CopyText(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

LifecycleTracking::LifecycleTracking(Dependency logger, Dependency trackingIdProvider, Dependency signInSourceProvider,
                                     Dependency cuidProvider, Dependency deviceInfo, Dependency time, Dependency timer,
                                     Dependency fileSystem, Dependency rootDirProvider, Dependency tracking,
                                     Dependency jsonRpc, Dependency urlProvider, Dependency androidInfo,
                                     Dependency androidActivityProvider, const std::int32_t veskAppId)
    : native_(Native::NativeRuvo::Load()) {
    LifecycleTrackingModule* const instance = native_.Instantiate(
        ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(trackingIdProvider), ModuleApiBase::NativeInstanceOf(signInSourceProvider), ModuleApiBase::NativeInstanceOf(cuidProvider),
        ModuleApiBase::NativeInstanceOf(deviceInfo), ModuleApiBase::NativeInstanceOf(time), ModuleApiBase::NativeInstanceOf(timer), ModuleApiBase::NativeInstanceOf(fileSystem), ModuleApiBase::NativeInstanceOf(rootDirProvider),
        ModuleApiBase::NativeInstanceOf(tracking), ModuleApiBase::NativeInstanceOf(jsonRpc), ModuleApiBase::NativeInstanceOf(urlProvider), ModuleApiBase::NativeInstanceOf(androidInfo),
        ModuleApiBase::NativeInstanceOf(androidActivityProvider), veskAppId);
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<LifecycleTrackingModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("LifecycleTracking");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void LifecycleTracking::OnAppStart(const std::string& buildString, const std::string& referrer,
                                   const std::string& channelId,
                                   std::shared_ptr<Data::AppClientModuleVersion>& appClientModuleVersions,
                                   const std::uint32_t appClientModuleCount) {
    ThrowIfDisposed("LifecycleTracking");
    if (!appClientModuleVersions) {
        nativeInstance_.api.on_app_start(nativeInstance_.state, buildString.c_str(), referrer.c_str(), channelId.c_str(),
                                         nullptr, appClientModuleCount);
        return;
    }
    // One 16-byte record with each text in a block of its own, read back after the call.
    Marshaling::MultiLevelStructAllocator allocator;
    allocator.CalculateBufferSection<Marshaling_C_API_AppClientModuleVersion>(appClientModuleVersions.get());
    allocator.Alloc();
    const Marshaling_C_API_AppClientModuleVersion record{
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(appClientModuleVersions->Name))),
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(appClientModuleVersions->Version)))};
    auto* const native = static_cast<Marshaling_C_API_AppClientModuleVersion*>(
        Marshaling::ToPointer(allocator.GetAddress(appClientModuleVersions.get())));
    *native = record;
    nativeInstance_.api.on_app_start(nativeInstance_.state, buildString.c_str(), referrer.c_str(), channelId.c_str(),
                                     native, appClientModuleCount);
    appClientModuleVersions =
        std::make_shared<Data::AppClientModuleVersion>(Data::AppClientModuleVersion{CopyText(native->name), CopyText(native->version)});
    allocator.Dispose();
}

void LifecycleTracking::OnAppGotFocus() {
    ThrowIfDisposed("LifecycleTracking");
    nativeInstance_.api.on_app_got_focus(nativeInstance_.state);
}

void LifecycleTracking::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<LifecycleTrackingModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::LifecycleTracking
