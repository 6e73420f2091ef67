/*
 * Implements the age-compliance binding, from the configuration's native layout to the calls and
 * the callback. The constructor lays out the configuration, hands it to the library with the
 * dependencies' instance pointers, and releases the temporary memory. Later methods fetch the
 * native block and call its function table with the block's state as first argument. Subscriptions
 * pass a static function and a user data pointer, through which an age request finds its way back
 * to the C++ callback.
 */
#include "Vesk/RUVO/PrivacyAgeCompliance/API/PrivacyAgeCompliance.hpp"

#include <cstddef>
#include <cstring>
#include <tuple>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_privacy_age_compliance.h"

namespace Vesk::RUVO::PrivacyAgeCompliance {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

// These offsets fix the two 4-byte gaps, after the behaviour (bytes 4 to 7) and after the retry
// count (bytes 20 to 23). A differing C header stops the build.
static_assert(sizeof(Marshaling_C_API_PrivacyAgeComplianceConfig) == 40);
static_assert(offsetof(Marshaling_C_API_PrivacyAgeComplianceConfig, deliveryRetryIntervalMilliseconds) == 8);
static_assert(offsetof(Marshaling_C_API_PrivacyAgeComplianceConfig, deliveryRetryCount) == 16);
static_assert(offsetof(Marshaling_C_API_PrivacyAgeComplianceConfig, backendAppVeskAccountApi) == 24);
static_assert(offsetof(Marshaling_C_API_PrivacyAgeComplianceConfig, backendAgeComplianceApi) == 32);

// Covers the same five fields as the equality operator, so equal configurations get equal hashes.
// The 64-bit values are reduced to 32 bits first.
std::int32_t Data::PrivacyAgeComplianceConfig::GetHashCode() const noexcept {
    using Marshaling::RecordHash;
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(ComplianceCheckBehaviour));
    hash.Add(RecordHash::Of(DeliveryRetryIntervalMilliseconds));
    hash.Add(DeliveryRetryCount);
    hash.Add(RecordHash::Of(static_cast<std::int64_t>(BackendAppVeskAccountApi)));
    hash.Add(RecordHash::Of(static_cast<std::int64_t>(BackendAgeComplianceApi)));
    return hash.Value();
}

Marshaling::NativeAddress Data::PrivacyAgeComplianceConfig::Writer::MarshalingAllocMemory(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    // The section is declared under the record's address, then allocated, then found again by that
    // address below; this order has to stay.
    allocator.CalculateBufferSection<Marshaling_C_API_PrivacyAgeComplianceConfig>(&source);
    allocator.Alloc();
    Marshaling_C_API_PrivacyAgeComplianceConfig native;
    // Zeroes the gaps too, which the assignments below do not touch.
    std::memset(&native, 0, sizeof native);
    native.complianceCheckBehaviour = static_cast<std::int32_t>(source.ComplianceCheckBehaviour);
    native.deliveryRetryIntervalMilliseconds = source.DeliveryRetryIntervalMilliseconds;
    native.deliveryRetryCount = source.DeliveryRetryCount;
    // Only the address is passed on; the object behind it is not copied.
    native.backendAppVeskAccountApi = Marshaling::ToPointer(source.BackendAppVeskAccountApi);
    native.backendAgeComplianceApi = Marshaling::ToPointer(source.BackendAgeComplianceApi);
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(native, address);
    return address;
}

namespace API {

PrivacyAgeCompliance::PrivacyAgeCompliance(Dependency logger, Dependency cuidProvider,
                                           Dependency sessionKeyProvider, Dependency jsonRpc,
                                           Dependency timer, Dependency rootDirProvider, Dependency tracking,
                                           Dependency fileSystem, Dependency urlProvider,
                                           const Data::PrivacyAgeComplianceConfig* config,
                                           DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Marshaling::MultiLevelStructAllocator allocator;
    // Without a configuration nothing is allocated and the address stays 0, which is passed on as
    // a null pointer.
    const Marshaling::NativeAddress address =
        config != nullptr ? config->MarshalingWriter().MarshalingAllocMemory(allocator) : 0;
    // The arguments are positional and follow the descriptor's dependency list. All nine modules
    // are passed as native instance pointers, so a swapped pair may go unnoticed by the compiler.
    Instantiate<decltype(&::ruvo_privacy_age_compliance_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(jsonRpc), NativeInstanceOf(timer), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(tracking), NativeInstanceOf(fileSystem), NativeInstanceOf(urlProvider),
        static_cast<const Marshaling_C_API_PrivacyAgeComplianceConfig*>(Marshaling::ToPointer(address)));
    // Freed at once: the library copied what it keeps.
    allocator.Dispose();
}

void PrivacyAgeCompliance::StartAgeComplianceCheck() {
    // The block is fetched anew for each call rather than kept in a member of this class.
    const auto native = Native();
    native.api.start_age_compliance_check(native.state);
}

std::int64_t PrivacyAgeCompliance::SubscribeToAgeRequest(
    Data::PrivacyAgeComplianceAgeGateCallback ageGateCallback, HandlerPtr& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    // Boxes the callback and registers it under the id that the static function uses for delivery.
    // The lambda then makes the native call with the user data pointer it is given.
    return CallWithCallback(
        nativeAllocationsHandler, RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallbackId,
        Boxed(std::move(ageGateCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // The number returned here is the handle that UnsubscribeToAgeRequest expects.
            return native.api.subscribe_to_age_request(
                native.state, &RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback, userData);
        });
}

void PrivacyAgeCompliance::UnsubscribeToAgeRequest(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_age_request(native.state, callbackHandle);
}

void PrivacyAgeCompliance::SetDateOfBirth(const std::optional<std::string>& dateIso8601) {
    const auto native = Native();
    // Nullopt becomes a null pointer, while an empty string stays a valid pointer to empty text.
    // The characters belong to the caller's string. The date format is not checked here; the
    // result values include one for a format error.
    native.api.set_date_of_birth(native.state, dateIso8601 ? dateIso8601->c_str() : nullptr);
}

Data::PrivacyAgeComplianceAgeGateStatus PrivacyAgeCompliance::GetAgeGateStatus() {
    const auto native = Native();
    // An unchecked cast: a status without an enumerator reaches the caller as the library gave it.
    return static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(native.api.get_age_gate_status(native.state));
}

Data::PrivacyAgeComplianceAgeGateStatus PrivacyAgeCompliance::GetAgeGateStatusFromStorage(
    const std::int64_t cuid) {
    // Same conversion as above, but the user is chosen by the cuid argument.
    const auto native = Native();
    return static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(
        native.api.get_age_gate_status_from_storage(native.state, cuid));
}

void PrivacyAgeCompliance::RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback(
    const std::int64_t coreUserId, const std::int32_t ageGateStatus, const std::int32_t ageGateResult,
    void* const userData) noexcept {
    // Entered from the library. The text names the callback, and the id has to be the one used in
    // SubscribeToAgeRequest.
    Deliver("PrivacyAgeCompliance.RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback", userData,
            RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallbackId, [&] {
                // The order matches the callback's parameters: user id, status, result. Both
                // numbers are cast without a range check.
                return std::tuple(coreUserId,
                                  static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(ageGateStatus),
                                  static_cast<Data::PrivacyAgeComplianceAgeGateResult>(ageGateResult));
            });
}

}  // namespace API

}  // namespace Vesk::RUVO::PrivacyAgeCompliance
