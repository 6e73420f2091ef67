#include "Vesk/RUVO/TermsOfUse/API/TermsOfUse.hpp"

#include <any>
#include <cstring>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::TermsOfUse {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TermsOfUseDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_terms_of_use_instantiate)>("ruvo_terms_of_use_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_terms_of_use_free)>("ruvo_terms_of_use_free");
    return native;
}

namespace Data {

std::int32_t TermsOfUseConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Marshaling::RecordHash::Of(UseCloudstorage));
    return hash.Value();
}

Marshaling_C_API_TermsOfUseConfig TermsOfUseConfig::Writer::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_TermsOfUseConfig>(&source);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(
        Marshaling_C_API_TermsOfUseConfig{Marshaling::BlittableBoolean(source.UseCloudstorage).byteValue}, address);
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_TermsOfUseConfig>(address);
}

std::int32_t TermsOfUseData::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Data);
    hash.Add(static_cast<std::int32_t>(Status));
    hash.Add(static_cast<std::int32_t>(Result));
    return hash.Value();
}

TermsOfUseData TermsOfUseData::MarshalingReader::GetInstance(const Marshaling_C_API_TermsOfUseData& native) {
    return TermsOfUseData{Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(native.data)),
                          static_cast<TermsOfUseStatus>(native.status), static_cast<TermsOfUseResult>(native.result)};
}

}  // namespace Data

namespace API {

namespace {
constexpr const char* ModuleName = "TermsOfUse";
}  // namespace

TermsOfUse::TermsOfUse(Dependency logger, Dependency deviceInfo, Dependency jsonRpc, Dependency trackingIdProvider,
                       Dependency fileSystem, Dependency rootDirProvider, Dependency urlProvider,
                       Dependency cuidProvider, Dependency sessionKeyProvider, Dependency cloudStorage,
                       const Data::TermsOfUseConfig& config, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_TermsOfUseConfig nativeConfig = config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    TermsOfUseModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(deviceInfo), NativeInstanceOf(jsonRpc),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(fileSystem), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(urlProvider), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(cloudStorage), nativeConfig);
    allocator.Dispose();
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<TermsOfUseModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t TermsOfUse::Subscribe(Data::TermsOfUseSubscribeCallback subscribeCallback,
                                   HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoTermsOfUseApiSubscribeSubscribeCallbackId, Boxed(std::move(subscribeCallback)),
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    const std::int64_t handle = nativeInstance_.api.subscribe(
        nativeInstance_.state, &RuvoTermsOfUseApiSubscribeSubscribeCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
    nativeInstance_.api.unsubscribe(nativeInstance_.state, handle);
    return handle;
}

void TermsOfUse::StartRegulationCheck(const std::optional<std::string>& minDisplayVersion) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.start_regulation_check(nativeInstance_.state,
                                               minDisplayVersion ? minDisplayVersion->c_str() : nullptr);
}

Data::TermsOfUseStatus TermsOfUse::GetRegulationStatus() {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::TermsOfUseStatus>(nativeInstance_.api.get_regulation_status(nativeInstance_.state));
}

void TermsOfUse::AcceptRegulation(const std::optional<std::string>& termsOfUseType) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.accept_regulation(nativeInstance_.state, termsOfUseType ? termsOfUseType->c_str() : nullptr);
}

void TermsOfUse::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<TermsOfUseModule*>(NativeInstancePtr()));
}

// A missing handler or callback ends the call before the record is read.
void TermsOfUse::RuvoTermsOfUseApiSubscribeSubscribeCallback(const Marshaling_C_API_TermsOfUseData data,
                                                             void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "TermsOfUse.RuvoTermsOfUseApiSubscribeSubscribeCallback", userData, RuvoTermsOfUseApiSubscribeSubscribeCallbackId,
        [data] { return std::vector<std::any>{std::any(Data::TermsOfUseData::MarshalingReader::GetInstance(data))}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::TermsOfUse
