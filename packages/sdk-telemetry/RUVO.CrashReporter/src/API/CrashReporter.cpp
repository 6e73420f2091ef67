#include "Vesk/RUVO/CrashReporter/API/CrashReporter.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::CrashReporter {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(CrashReporterDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_crash_reporter_instantiate)>("ruvo_crash_reporter_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_crash_reporter_free)>("ruvo_crash_reporter_free");
    return native;
}

namespace API {

CrashReporter::CrashReporter(const Dependency logger, const Dependency breadcrumb, const Dependency deviceInfo,
                             const Dependency jsonRpcModule, const Dependency signInSourceProvider,
                             const Dependency coreUserIdProvider, const Dependency trackingIdProvider,
                             const Dependency rootDirProvider, const Dependency fileSystem, const Dependency abTest,
                             const Dependency urlProvider,
                             std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    CrashReporterModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(breadcrumb), NativeInstanceOf(deviceInfo),
        NativeInstanceOf(jsonRpcModule), NativeInstanceOf(signInSourceProvider), NativeInstanceOf(coreUserIdProvider),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(abTest), NativeInstanceOf(urlProvider));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<CrashReporterModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("CrashReporter");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void CrashReporter::InitCrashData(const std::uint64_t timeStamp) {
    ThrowIfDisposed("CrashReporter");
    nativeInstance_.api.ruvo_init_crash_data(nativeInstance_.state, timeStamp);
}

void CrashReporter::AddCrashDataVersion(const std::string& component, const std::string& version) {
    ThrowIfDisposed("CrashReporter");
    nativeInstance_.api.ruvo_add_crash_data_version(nativeInstance_.state, component.c_str(), version.c_str());
}

void CrashReporter::AddCrashDataInfo(const Data::CrashAnalyticsCrashInfoIdentifier identifier,
                                     const std::string& value) {
    ThrowIfDisposed("CrashReporter");
    nativeInstance_.api.ruvo_add_crash_data_info(nativeInstance_.state, static_cast<std::int32_t>(identifier),
                                                 value.c_str());
}

void CrashReporter::AddCrashDataLogMessage(const std::string& message) {
    ThrowIfDisposed("CrashReporter");
    nativeInstance_.api.ruvo_add_crash_data_log_message(nativeInstance_.state, message.c_str());
}

void CrashReporter::AddCrashDataLoadAddress(const std::string& loadAddress) {
    ThrowIfDisposed("CrashReporter");
    nativeInstance_.api.ruvo_add_crash_data_load_address(nativeInstance_.state, loadAddress.c_str());
}

void CrashReporter::AddCrashDataUpdateAbTest(const std::string& experimentName, const std::string& assignedGroup) {
    ThrowIfDisposed("CrashReporter");
    nativeInstance_.api.ruvo_add_crash_data_update_ab_test(nativeInstance_.state, experimentName.c_str(),
                                                           assignedGroup.c_str());
}

void CrashReporter::SendCrashData(
    Data::CrashReporterCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("CrashReporter");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    // A null callback is registered as it is: calling it fails, and that failure takes the
    // callback-exception path with the entry's name.
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoCrashReporterApiRuvoSendCrashDataCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<bool>(arguments.at(0)));
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    nativeInstance_.api.ruvo_send_crash_data(
        nativeInstance_.state, &RuvoCrashReporterApiRuvoSendCrashDataCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

bool CrashReporter::DidLastSessionCrash() {
    ThrowIfDisposed("CrashReporter");
    return Marshaling::BlittableBoolean::FromByte(nativeInstance_.api.ruvo_did_last_session_crash(nativeInstance_.state))
        .Value();
}

void CrashReporter::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<CrashReporterModule*>(NativeInstancePtr()));
}

void CrashReporter::RuvoCrashReporterApiRuvoSendCrashDataCallback(const std::uint8_t success,
                                                                  void* const userData) noexcept {
    const bool delivered = Marshaling::BlittableBoolean::FromByte(success).Value();
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "CrashReporter.RuvoCrashReporterApiRuvoSendCrashDataCallback", userData,
        RuvoCrashReporterApiRuvoSendCrashDataCallbackId,
        [delivered] { return std::vector<std::any>{std::any(delivered)}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::CrashReporter
