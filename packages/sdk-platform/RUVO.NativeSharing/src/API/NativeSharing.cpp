/*
 * Carries a share call from C++ to the native table and its result back. A Share method first
 * registers the callback, then derives userData from the new handler, and lastly lets WithParams
 * lay out the parameters, make the native call and replace the caller's record. On the way back a
 * static entry point adds its name and callback id and goes through ResultEntry, which turns the C
 * result into a record for RunCallbackEntry. The id used on both ways must be the same.
 */
#include "Vesk/RUVO/NativeSharing/API/NativeSharing.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::NativeSharing::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// The pointer is borrowed from the text and valid only while that text lives unchanged. An absent
// text gives null, an empty one a pointer to an empty string.
const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

// The library treats this address as opaque and returns it with the result, which is how the entry
// point gets back to the handler.
void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

// Lays the parameters out for the call, calls, and reads them back as a new record.
template <typename Record, typename C, typename Call>
std::int64_t WithParams(std::shared_ptr<Record>& optionalParams, Call&& call) {
    // Checked before any memory is laid out, since the member call below would otherwise go
    // through a null pointer.
    if (!optionalParams) {
        throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    // Provides the memory for the struct and its strings, so it has to last through both the
    // native call and the read-back.
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling::NativeAddress address = optionalParams->MarshalingAllocMemory(allocator);
    // C has to be the struct that Record lays out. The cast goes through a void pointer, so the
    // compiler does not check the pairing.
    const std::int64_t result = call(static_cast<const C*>(Marshaling::ToPointer(address)));
    // Has to come before Dispose, as it reads from the allocator's memory. The pointer is
    // replaced, not the object: others who share the old record see no change, and if the call
    // throws, the caller keeps the old record.
    optionalParams = Record::MarshalingReader::GetInstance(address);
    allocator.Dispose();
    return result;
}

// Shared by the three entry points, which differ only in name and id.
void ResultEntry(const char* name, const std::int32_t id, const Data::Marshaling_C_API_NativeSharingResult& result,
                 void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(name, userData, id, [&] {
        // The callback gets a single argument, a shared pointer to a record with its own strings,
        // so it does not depend on the native result staying in memory. The element's type must
        // match what the boxed NativeSharingResultCallback takes.
        return std::vector<std::any>{std::any(std::make_shared<Data::NativeSharingResult>(
            Data::NativeSharingResult::MarshalingReader::GetInstanceFromNative(result)))};
    });
}

}  // namespace

NativeSharing::NativeSharing(Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, DispatcherPtr) {
    // Takes both texts from the descriptor, so the message names this module and its directive;
    // the dependencies are left unnamed because none is used.
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

// The operations below cannot run in this build (no instance exists); they keep the shape of
// the other modules.
bool NativeSharing::IsSupported() { return nativeInstance_.api.is_supported(nativeInstance_.state) != 0; }

HandlerPtr NativeSharing::Register(const std::int32_t id, Data::NativeSharingResultCallback callback, DispatcherPtr dispatcher) {
    // A new handler for each call keeps the registrations of two shares apart, even when both use
    // the same id.
    HandlerPtr handler = NativeAllocationsManager::CreateHandler();
    // A dispatcher given with the call wins; a null one falls back to the module's own. Boxed
    // wraps the typed callback for the list of std::any that ResultEntry produces.
    NativeAllocationsManager::RegisterCallback(handler, id, ModuleApiBase::Callbacks::Boxed(std::move(callback)),
                                               dispatcher ? std::move(dispatcher) : callbackThreadDispatcher_);
    return handler;
}

std::int64_t NativeSharing::ShareText(const Text& text, Data::NativeSharingResultCallback callback,
                                      std::shared_ptr<Data::NativeSharingOptionalShareTextParams>& optionalParams,
                                      HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // Registration comes before the native call because userData is derived from the handler, and
    // so that the callback is already in place if the library reports during the call.
    nativeAllocationsHandler = Register(RuvoNativeSharingApiShareTextCallbackId, std::move(callback), std::move(callbackThreadDispatcher));
    void* const userData = UserData(nativeAllocationsHandler);
    // The lambda captures by reference, which works because WithParams runs it before returning.
    // The text pointer is likewise taken from the caller's string just for the call.
    return WithParams<Data::NativeSharingOptionalShareTextParams, Data::Marshaling_C_API_NativeSharingOptionalShareTextParams>(
        optionalParams, [&](const Data::Marshaling_C_API_NativeSharingOptionalShareTextParams* params) {
            return nativeInstance_.api.share_text(nativeInstance_.state, CText(text), &RuvoNativeSharingApiShareTextCallback,
                                                  userData, params);
        });
}

std::int64_t NativeSharing::ShareImage(const Text& filePath, Data::NativeSharingResultCallback callback,
                                       std::shared_ptr<Data::NativeSharingOptionalShareImageParams>& optionalParams,
                                       HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // The id has to match the one in RuvoNativeSharingApiShareImageCallback, the entry point
    // passed below.
    nativeAllocationsHandler = Register(RuvoNativeSharingApiShareImageCallbackId, std::move(callback), std::move(callbackThreadDispatcher));
    void* const userData = UserData(nativeAllocationsHandler);
    return WithParams<Data::NativeSharingOptionalShareImageParams, Data::Marshaling_C_API_NativeSharingOptionalShareImageParams>(
        optionalParams, [&](const Data::Marshaling_C_API_NativeSharingOptionalShareImageParams* params) {
            // share_image and share_video have the same signature, since their parameter structs
            // are aliases of one type, so calling the wrong one would compile without a warning.
            return nativeInstance_.api.share_image(nativeInstance_.state, CText(filePath),
                                                   &RuvoNativeSharingApiShareImageCallback, userData, params);
        });
}

std::int64_t NativeSharing::ShareVideo(const Text& filePath, Data::NativeSharingResultCallback callback,
                                       std::shared_ptr<Data::NativeSharingOptionalShareVideoParams>& optionalParams,
                                       HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // Follows the same steps as ShareImage, with the video id, record and entry point; these three
    // have to be changed together.
    nativeAllocationsHandler = Register(RuvoNativeSharingApiShareVideoCallbackId, std::move(callback), std::move(callbackThreadDispatcher));
    void* const userData = UserData(nativeAllocationsHandler);
    return WithParams<Data::NativeSharingOptionalShareVideoParams, Data::Marshaling_C_API_NativeSharingOptionalShareVideoParams>(
        optionalParams, [&](const Data::Marshaling_C_API_NativeSharingOptionalShareVideoParams* params) {
            return nativeInstance_.api.share_video(nativeInstance_.state, CText(filePath),
                                                   &RuvoNativeSharingApiShareVideoCallback, userData, params);
        });
}

// The result struct comes by value, but its strings are still pointers into the library's memory,
// so ResultEntry copies them into a record.
void NativeSharing::RuvoNativeSharingApiShareTextCallback(Data::Marshaling_C_API_NativeSharingResult result, void* userData) noexcept {
    ResultEntry("NativeSharing.RuvoNativeSharingApiShareTextCallback", RuvoNativeSharingApiShareTextCallbackId, result, userData);
}
void NativeSharing::RuvoNativeSharingApiShareImageCallback(Data::Marshaling_C_API_NativeSharingResult result, void* userData) noexcept {
    ResultEntry("NativeSharing.RuvoNativeSharingApiShareImageCallback", RuvoNativeSharingApiShareImageCallbackId, result, userData);
}
void NativeSharing::RuvoNativeSharingApiShareVideoCallback(Data::Marshaling_C_API_NativeSharingResult result, void* userData) noexcept {
    ResultEntry("NativeSharing.RuvoNativeSharingApiShareVideoCallback", RuvoNativeSharingApiShareVideoCallbackId, result, userData);
}

}  // namespace Vesk::RUVO::NativeSharing::API
