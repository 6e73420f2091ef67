/*
 * Builds the library's instance from thirteen modules and an optional configuration, then forwards
 * popup calls to it. Each public method works on the instance block, calling a function from its
 * table with the block's state as first argument. A popup with a callback boxes the std::function,
 * registers it under an id and gives the library a static function plus userData. When the library
 * calls that function, it passes the same userData and id to Deliver, with a lambda that builds
 * the callback's arguments.
 */
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceViews.hpp"

#include <cstddef>
#include <cstring>
#include <tuple>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_privacy_age_compliance_views.h"

namespace Vesk::RUVO::PrivacyAgeComplianceViews {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

// The layout assumes 8-byte pointers: clientVersion takes bytes 0 to 7, environment starts at 8,
// requestFlowControl at 12 and restrictionType at 16. That ends at 20, and alignment to 8 rounds
// the size up to 24. A build with 4-byte pointers stops here instead of passing a record of
// another shape.
static_assert(sizeof(Marshaling_C_API_PrivacyAgeComplianceViewsConfig) == 24);
static_assert(offsetof(Marshaling_C_API_PrivacyAgeComplianceViewsConfig, environment) == 8);
static_assert(offsetof(Marshaling_C_API_PrivacyAgeComplianceViewsConfig, restrictionType) == 16);
// Two 32-bit enumerations and no pointer, hence 8 bytes.
static_assert(sizeof(Marshaling_C_API_PrivacyAgeComplianceOverlordConfig) == 8);

// Adds the four fields that operator== compares, in declaration order. Hashing something that
// equality ignores would let equal configurations get different hashes.
std::int32_t Data::PrivacyAgeComplianceViewsConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(ClientVersion);
    hash.Add(static_cast<std::int32_t>(Environment));
    hash.Add(static_cast<std::int32_t>(RequestFlowControl));
    hash.Add(static_cast<std::int32_t>(RestrictionType));
    return hash.Value();
}

// The order matters: the section is announced first, then the buffer is allocated, and after that
// the section has an address to write to. The record is put together in a local variable and
// copied over in one step.
Marshaling::NativeAddress Data::PrivacyAgeComplianceViewsConfig::Writer::MarshalingAllocMemory(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    // The configuration's own address is the key here, and GetAddress below must be given the same
    // pointer to find the section.
    allocator.CalculateBufferSection<Marshaling_C_API_PrivacyAgeComplianceViewsConfig>(&source);
    allocator.Alloc();
    Marshaling_C_API_PrivacyAgeComplianceViewsConfig native;
    // Clears the padding too, so the four bytes after restrictionType are copied as zeros rather
    // than as indeterminate values.
    std::memset(&native, 0, sizeof native);
    // The version text lies outside the 24-byte section, and the record holds just a pointer to
    // it. Record and text must therefore both stay in place until the library has read them.
    native.clientVersion =
        static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source.ClientVersion)));
    native.environment = static_cast<std::int32_t>(source.Environment);
    native.requestFlowControl = static_cast<std::int32_t>(source.RequestFlowControl);
    native.restrictionType = static_cast<std::int32_t>(source.RestrictionType);
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(native, address);
    // Points into the allocator's buffer and not at the local record, so it stays usable after the
    // return, for as long as the allocator keeps the buffer.
    return address;
}

namespace API {

// The base takes the dispatcher first; then the configuration is written, the instance is made and
// the buffer is released. The allocator is a local of this constructor because the record has to
// exist during the Instantiate call.
PrivacyAgeComplianceViews::PrivacyAgeComplianceViews(
    Dependency logger, Dependency popupWebview, Dependency privacyAgeCompliance, Dependency taskQueue,
    Dependency deviceInfo, Dependency tracking, Dependency rootDirProvider, Dependency urlLauncher,
    Dependency sessionKeyProvider, Dependency time, Dependency cuidProvider, Dependency urlProvider,
    Dependency trackingIdProvider, const Data::PrivacyAgeComplianceViewsConfig* config,
    DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling::NativeAddress address =
        config != nullptr ? config->MarshalingWriter().MarshalingAllocMemory(allocator) : 0;
    // The export's type is given explicitly, so the arguments are meant for exactly that
    // signature: thirteen instance pointers followed by the configuration record. Their order must
    // not change without a change in the library's header.
    Instantiate<decltype(&::ruvo_privacy_age_compliance_views_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(popupWebview), NativeInstanceOf(privacyAgeCompliance),
        NativeInstanceOf(taskQueue), NativeInstanceOf(deviceInfo), NativeInstanceOf(tracking),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(urlLauncher),
        NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(time), NativeInstanceOf(cuidProvider),
        NativeInstanceOf(urlProvider), NativeInstanceOf(trackingIdProvider),
        static_cast<const Marshaling_C_API_PrivacyAgeComplianceViewsConfig*>(Marshaling::ToPointer(address)));
    // The buffer and its text go now: the library copied what it keeps.
    allocator.Dispose();
}

// Needs no callback, handler or dispatcher; the library's integer answer becomes true for any
// value but 0.
bool PrivacyAgeComplianceViews::ShowAgeLockPopup() {
    // Table and state come from one block, so the function is called with the state that belongs
    // to it.
    const auto native = Native();
    return native.api.show_age_lock_popup(native.state) != 0;
}

// The callback is registered under id 0, the id that the matching static function uses for
// delivery.
std::int64_t PrivacyAgeComplianceViews::ShowAgeRestrictedPopup(
    Data::PrivacyAgeComplianceViewsAgeRestrictedCallback onCloseCallback,
    HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallbackId,
        Boxed(std::move(onCloseCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // userData is passed on untouched, since the static function hands it to Deliver to
            // find the callback. The lambda captures nothing; what it needs arrives as its two
            // parameters.
            return native.api.show_age_restricted_popup(
                native.state, &RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback,
                userData);
        });
}

// Tells the library alone. The method has no handler parameter, so the shared_ptr that the caller
// got from ShowAgeRestrictedPopup is not changed here.
void PrivacyAgeComplianceViews::UnsubscribeShowAgeRestrictedPopup(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_show_age_restricted_popup(native.state, callbackHandle);
}

// Works like ShowAgeRestrictedPopup but under id 1 and with a callback that takes three values.
std::int64_t PrivacyAgeComplianceViews::ShowAgeRequestPopup(
    Data::PrivacyAgeComplianceAgeGateCallback onResponseCallback, HandlerPtr& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallbackId,
        Boxed(std::move(onResponseCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.show_age_request_popup(
                native.state, &RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback,
                userData);
        });
}

// Expects the handle from ShowAgeRequestPopup; the restricted popup has its own function in the
// table.
void PrivacyAgeComplianceViews::UnsubscribeShowAgeRequestPopup(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_show_age_request_popup(native.state, callbackHandle);
}

// The empty lambda stands for a callback without arguments.
void PrivacyAgeComplianceViews::RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback(
    void* const userData) noexcept {
    Deliver("PrivacyAgeComplianceViews.RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback",
            userData, RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallbackId, [] {});
}

// The C side sends the status and the result as plain 32-bit integers, which become enumeration
// values here by a cast, with no range check.
void PrivacyAgeComplianceViews::RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback(
    const std::int64_t coreUserId, const std::int32_t ageGateStatus, const std::int32_t ageGateResult,
    void* const userData) noexcept {
    Deliver("PrivacyAgeComplianceViews.RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback",
            userData, RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallbackId, [&] {
                // The tuple's order must be the callback's parameter order: user id, status,
                // result. It holds copies, while the lambda itself refers to parameters that live
                // only for the duration of this call.
                return std::tuple(coreUserId,
                                  static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(ageGateStatus),
                                  static_cast<Data::PrivacyAgeComplianceAgeGateResult>(ageGateResult));
            });
}

}  // namespace API

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews
