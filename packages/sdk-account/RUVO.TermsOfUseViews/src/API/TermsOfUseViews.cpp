#include "Vesk/RUVO/TermsOfUseViews/API/TermsOfUseViews.hpp"

#include <any>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::TermsOfUseViews {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TermsOfUseViewsDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_terms_of_use_views_instantiate)>(
        "ruvo_terms_of_use_views_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_terms_of_use_views_free)>("ruvo_terms_of_use_views_free");
    return native;
}

std::int32_t Data::TermsOfUseViewsConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(ClientVersion);
    return hash.Value();
}

Marshaling_C_API_TermsOfUseViewsConfig Data::TermsOfUseViewsConfig::Writer::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_TermsOfUseViewsConfig>(&source);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(
        Marshaling_C_API_TermsOfUseViewsConfig{
            static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source.ClientVersion)))},
        address);
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_TermsOfUseViewsConfig>(address);
}

namespace API {

namespace {
constexpr const char* ModuleName = "TermsOfUseViews";
}  // namespace

TermsOfUseViews::TermsOfUseViews(Dependency logger, Dependency termsOfUse, Dependency deviceInfo, Dependency time,
                                 Dependency tracking, Dependency rootDirProvider, Dependency fileSystem,
                                 Dependency cuidProvider, Dependency sessionKeyProvider, Dependency popupWebview,
                                 Dependency urlLauncher, Dependency taskQueue, const Data::TermsOfUseViewsConfig* config,
                                 DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    if (config == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    // The allocator, and with it the version text, goes as soon as instantiate returns.
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_TermsOfUseViewsConfig nativeConfig =
        config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    TermsOfUseViewsModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(termsOfUse), NativeInstanceOf(deviceInfo), NativeInstanceOf(time),
        NativeInstanceOf(tracking), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(popupWebview),
        NativeInstanceOf(urlLauncher), NativeInstanceOf(taskQueue), nativeConfig);
    allocator.Dispose();
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<TermsOfUseViewsModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t TermsOfUseViews::TriggerFlow(
    Data::TermsOfUseViewsTriggerFlowCallback triggerFlowCallback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallbackId,
        ModuleApiBase::Callbacks::Boxed(std::move(triggerFlowCallback)),
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    const std::int64_t handle = nativeInstance_.api.trigger_flow(
        nativeInstance_.state, &RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
    nativeInstance_.api.cancel_trigger_flow(nativeInstance_.state, handle);
    return handle;
}

void TermsOfUseViews::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<TermsOfUseViewsModule*>(NativeInstancePtr()));
}

void TermsOfUseViews::RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback(void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("TermsOfUseViews.RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback",
                                               userData, RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallbackId,
                                               [] { return std::vector<std::any>{}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::TermsOfUseViews
