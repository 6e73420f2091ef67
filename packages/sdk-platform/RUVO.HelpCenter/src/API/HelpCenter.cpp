#include "Vesk/RUVO/HelpCenter/API/HelpCenter.hpp"

#include <any>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::HelpCenter {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(HelpCenterDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_help_center_instantiate)>("ruvo_help_center_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_help_center_free)>("ruvo_help_center_free");
    return native;
}

namespace API {

namespace {
constexpr const char* ModuleName = "HelpCenter";
}  // namespace

HelpCenter::HelpCenter(Dependency logger, Dependency rootDirProvider, Dependency fileSystem, Dependency popupWebview,
                       Dependency cuidProvider, Dependency sessionKeyProvider, Dependency signInSourceProvider,
                       Dependency tracking, Dependency trackingIdProvider, Dependency deviceInfo,
                       const std::optional<std::string>& appVersion, const std::int32_t veskAppId,
                       const Data::HelpCenterBuildType buildType, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    HelpCenterModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(popupWebview), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(tracking), NativeInstanceOf(trackingIdProvider),
        NativeInstanceOf(deviceInfo), appVersion ? appVersion->c_str() : nullptr, veskAppId,
        static_cast<std::int32_t>(buildType));
    const auto block = Marshaling::IntPtrExtensions::AsStruct<HelpCenterModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    nativeInstance_ = *block;
}

std::int64_t HelpCenter::Show(const Data::HelpCenterPage page,
                              const std::shared_ptr<Data::HelpCenterOptionalParams>& optionalParams,
                              Data::HelpCenterCloseViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoHelpCenterApiShowCallbackId,
                                               ModuleApiBase::Callbacks::Boxed(std::move(callback)), dispatcher);
    if (!optionalParams) {
        throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HelpCenterOptionalParams params = optionalParams->AllocAndMarshalToCApiStruct(allocator);
    const std::int64_t result =
        nativeInstance_.api.show(nativeInstance_.state, static_cast<std::int32_t>(page), params, &RuvoHelpCenterApiShowCallback,
                                 Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
    allocator.Dispose();
    return result;
}

void HelpCenter::RuvoHelpCenterApiShowCallback(void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("HelpCenter.RuvoHelpCenterApiShowCallback", userData,
                                               RuvoHelpCenterApiShowCallbackId, [] { return std::vector<std::any>{}; });
}

void HelpCenter::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<HelpCenterModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::HelpCenter
