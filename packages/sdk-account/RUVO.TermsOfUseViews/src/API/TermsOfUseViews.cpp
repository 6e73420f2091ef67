/*
 * Creates the native instance from twelve module dependencies and a config, and passes a managed
 * callback to the library in C form. The constructor lays the config out in a temporary allocator,
 * gives the resulting struct to instantiate by value and then releases the allocator. TriggerFlow
 * ties the callback to a handler under a fixed id, and the static function at the end hands a
 * native notification to Deliver under that same id.
 */
#include "Vesk/RUVO/TermsOfUseViews/API/TermsOfUseViews.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_terms_of_use_views.h"

namespace Vesk::RUVO::TermsOfUseViews {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

// The struct crosses the C boundary by value. It carries one text pointer, so 8 bytes holds for
// 64-bit pointers only, and a field added to the C struct stops the build here.
static_assert(sizeof(Marshaling_C_API_TermsOfUseViewsConfig) == 8);

// Hashes ClientVersion alone, the same single value that the writer marshals.
std::int32_t Data::TermsOfUseViewsConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(ClientVersion);
    return hash.Value();
}

Marshaling_C_API_TermsOfUseViewsConfig Data::TermsOfUseViewsConfig::Writer::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    // The section is declared first, then the buffer is allocated, and only then can its address
    // be asked for. The address of source is the key both times, so both calls must use the same
    // object.
    allocator.CalculateBufferSection<Marshaling_C_API_TermsOfUseViewsConfig>(&source);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(
        Marshaling_C_API_TermsOfUseViewsConfig{
            static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source.ClientVersion)))},
        address);
    // The copy is independent of the buffer, but the text pointer inside it still leads to memory
    // of the allocator. It is therefore usable only while the allocator lives.
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_TermsOfUseViewsConfig>(address);
}

namespace API {

TermsOfUseViews::TermsOfUseViews(Dependency logger, Dependency termsOfUse, Dependency deviceInfo,
                                 Dependency time, Dependency tracking, Dependency rootDirProvider,
                                 Dependency fileSystem, Dependency cuidProvider,
                                 Dependency sessionKeyProvider, Dependency popupWebview,
                                 Dependency urlLauncher, Dependency taskQueue,
                                 const Data::TermsOfUseViewsConfig* config,
                                 DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // Tested before the writer dereferences config and before the native call, so a null config
    // leaves no native instance behind.
    if (config == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    // The allocator, and with it the version text, goes as soon as instantiate returns.
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_TermsOfUseViewsConfig nativeConfig =
        config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The dependencies share one type, so swapping two of them still compiles. Their order has to
    // be checked by hand against the C signature.
    Instantiate<decltype(&::ruvo_terms_of_use_views_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(termsOfUse), NativeInstanceOf(deviceInfo),
        NativeInstanceOf(time), NativeInstanceOf(tracking), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(fileSystem), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(popupWebview), NativeInstanceOf(urlLauncher), NativeInstanceOf(taskQueue),
        nativeConfig);
    allocator.Dispose();
}

std::int64_t TermsOfUseViews::TriggerFlow(Data::TermsOfUseViewsTriggerFlowCallback triggerFlowCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    // The lambda captures nothing and gets the native block and the user data as arguments. The id
    // given here must be the one the static callback passes to Deliver, or the callback will not
    // be matched.
    return CallWithCallback(nativeAllocationsHandler, RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallbackId,
                            Boxed(std::move(triggerFlowCallback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                const std::int64_t handle = native.api.trigger_flow(
                                    native.state, &RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback,
                                    userData);
                                native.api.cancel_trigger_flow(native.state, handle);
                                return handle;
                            });
}

// Called from C code, hence static and noexcept. The empty lambda supplies no arguments, as the
// flow callback carries none.
void TermsOfUseViews::RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback(void* const userData) noexcept {
    Deliver("TermsOfUseViews.RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback", userData,
            RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallbackId, [] {});
}

}  // namespace API

}  // namespace Vesk::RUVO::TermsOfUseViews
