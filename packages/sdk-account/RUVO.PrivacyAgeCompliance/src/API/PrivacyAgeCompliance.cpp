#include "Vesk/RUVO/PrivacyAgeCompliance/API/PrivacyAgeCompliance.hpp"

#include <any>
#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::PrivacyAgeCompliance {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(PrivacyAgeComplianceDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_privacy_age_compliance_instantiate)>("ruvo_privacy_age_compliance_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_privacy_age_compliance_free)>("ruvo_privacy_age_compliance_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "PrivacyAgeCompliance";

[[maybe_unused]] void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

// Reads the block at the address the library returned; none throws the module's text.
template <typename Block>
Block ReadBlock(Block* instance) {
    const auto block = Marshaling::IntPtrExtensions::AsStruct<Block>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    return *block;
}

}  // namespace

}  // namespace API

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
    allocator.CalculateBufferSection<Marshaling_C_API_PrivacyAgeComplianceConfig>(&source);
    allocator.Alloc();
    Marshaling_C_API_PrivacyAgeComplianceConfig native;
    std::memset(&native, 0, sizeof native);
    native.complianceCheckBehaviour = static_cast<std::int32_t>(source.ComplianceCheckBehaviour);
    native.deliveryRetryIntervalMilliseconds = source.DeliveryRetryIntervalMilliseconds;
    native.deliveryRetryCount = source.DeliveryRetryCount;
    native.backendAppVeskAccountApi = Marshaling::ToPointer(source.BackendAppVeskAccountApi);
    native.backendAgeComplianceApi = Marshaling::ToPointer(source.BackendAgeComplianceApi);
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(native, address);
    return address;
}

namespace API {

PrivacyAgeCompliance::PrivacyAgeCompliance(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider,
                                           Dependency jsonRpc, Dependency timer, Dependency rootDirProvider,
                                           Dependency tracking, Dependency fileSystem, Dependency urlProvider,
                                           const Data::PrivacyAgeComplianceConfig* config,
                                           DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling::NativeAddress address = config != nullptr ? config->MarshalingWriter().MarshalingAllocMemory(allocator) : 0;
    PrivacyAgeComplianceModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(jsonRpc), NativeInstanceOf(timer), NativeInstanceOf(rootDirProvider), NativeInstanceOf(tracking),
        NativeInstanceOf(fileSystem), NativeInstanceOf(urlProvider),
        static_cast<const Marshaling_C_API_PrivacyAgeComplianceConfig*>(Marshaling::ToPointer(address)));
    // Freed before the block is read: the library copied what it keeps.
    allocator.Dispose();
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

void PrivacyAgeCompliance::StartAgeComplianceCheck() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.start_age_compliance_check(nativeInstance_.state);
}

std::int64_t PrivacyAgeCompliance::SubscribeToAgeRequest(Data::PrivacyAgeComplianceAgeGateCallback ageGateCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallbackId, Boxed(std::move(ageGateCallback)), dispatcher);
    return nativeInstance_.api.subscribe_to_age_request(nativeInstance_.state, &RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback, UserData(nativeAllocationsHandler));
}

void PrivacyAgeCompliance::UnsubscribeToAgeRequest(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_age_request(nativeInstance_.state, callbackHandle);
}

void PrivacyAgeCompliance::SetDateOfBirth(const std::optional<std::string>& dateIso8601) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.set_date_of_birth(nativeInstance_.state, dateIso8601 ? dateIso8601->c_str() : nullptr);
}

Data::PrivacyAgeComplianceAgeGateStatus PrivacyAgeCompliance::GetAgeGateStatus() {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(nativeInstance_.api.get_age_gate_status(nativeInstance_.state));
}

Data::PrivacyAgeComplianceAgeGateStatus PrivacyAgeCompliance::GetAgeGateStatusFromStorage(const std::int64_t cuid) {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(nativeInstance_.api.get_age_gate_status_from_storage(nativeInstance_.state, cuid));
}

void PrivacyAgeCompliance::RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback(const std::int64_t coreUserId, const std::int32_t ageGateStatus, const std::int32_t ageGateResult, void* const userData) noexcept {
    RunCallbackEntry("PrivacyAgeCompliance.RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback", userData, RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallbackId, [&] { return std::vector<std::any>{std::any(coreUserId), std::any(static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(ageGateStatus)), std::any(static_cast<Data::PrivacyAgeComplianceAgeGateResult>(ageGateResult))}; });
}

void PrivacyAgeCompliance::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<PrivacyAgeComplianceModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::PrivacyAgeCompliance
