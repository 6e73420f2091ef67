/*
 * Passes crash report data to the native library piece by piece and returns the outcome of a send
 * through a callback. The report under assembly is held by the library, not by this class, so each
 * Add method is a plain forward of its texts. SendCrashData wraps the caller's callback and
 * registers it under an id, and the static entry delivers the converted answer under the same id.
 */
#include "Vesk/RUVO/CrashReporter/API/CrashReporter.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "ruvo_crash_reporter.h"

namespace Vesk::RUVO::CrashReporter::API {

using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Marshaling::BlittableBoolean;

CrashReporter::CrashReporter(const Dependency logger, const Dependency breadcrumb,
                             const Dependency deviceInfo, const Dependency jsonRpcModule,
                             const Dependency signInSourceProvider, const Dependency coreUserIdProvider,
                             const Dependency trackingIdProvider, const Dependency rootDirProvider,
                             const Dependency fileSystem, const Dependency abTest,
                             const Dependency urlProvider, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The eleven arguments are matched by position and come from parameters of one type, so the
    // compiler would not notice two swapped modules. Keep the order equal to the descriptor's
    // dependency list and the C signature.
    Instantiate<decltype(&::ruvo_crash_reporter_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(breadcrumb), NativeInstanceOf(deviceInfo),
        NativeInstanceOf(jsonRpcModule), NativeInstanceOf(signInSourceProvider),
        NativeInstanceOf(coreUserIdProvider), NativeInstanceOf(trackingIdProvider),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem), NativeInstanceOf(abTest),
        NativeInstanceOf(urlProvider));
}

// Comes before the Add calls of a report. No state is kept here, so a wrong order is not detected
// in this class.
void CrashReporter::InitCrashData(const std::uint64_t timeStamp) {
    const auto native = Native();
    native.api.ruvo_init_crash_data(native.state, timeStamp);
}

void CrashReporter::AddCrashDataVersion(const std::string& component, const std::string& version) {
    const auto native = Native();
    // An empty string is passed as a pointer to a zero byte, not as null. Both pointers stay valid
    // through the call because the caller's strings outlive it.
    native.api.ruvo_add_crash_data_version(native.state, component.c_str(), version.c_str());
}

void CrashReporter::AddCrashDataInfo(const Data::CrashAnalyticsCrashInfoIdentifier identifier,
                                     const std::string& value) {
    const auto native = Native();
    // The C function takes the identifier as a 32-bit integer, so the enum's numeric values are
    // part of the contract with the library and must not be renumbered on one side.
    native.api.ruvo_add_crash_data_info(native.state, static_cast<std::int32_t>(identifier), value.c_str());
}

void CrashReporter::AddCrashDataLogMessage(const std::string& message) {
    const auto native = Native();
    native.api.ruvo_add_crash_data_log_message(native.state, message.c_str());
}

void CrashReporter::AddCrashDataLoadAddress(const std::string& loadAddress) {
    const auto native = Native();
    native.api.ruvo_add_crash_data_load_address(native.state, loadAddress.c_str());
}

void CrashReporter::AddCrashDataUpdateAbTest(const std::string& experimentName,
                                             const std::string& assignedGroup) {
    const auto native = Native();
    native.api.ruvo_add_crash_data_update_ab_test(native.state, experimentName.c_str(),
                                                  assignedGroup.c_str());
}

void CrashReporter::SendCrashData(Data::CrashReporterCallback callback, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher) {
    // A null callback is registered as it is: calling it fails, and that failure takes the
    // callback-exception path with the entry's name.
    CallWithCallback(
        nativeAllocationsHandler, RuvoCrashReporterApiRuvoSendCrashDataCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // The static entry has already turned the library's byte into a bool. The cast needs
            // that exact type; a std::uint8_t in the vector would throw std::bad_any_cast.
            callback(std::any_cast<bool>(arguments.at(0)));
        },
        std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // The send function's result is not returned, so unlike a breadcrumb subscription the
            // caller gets no id, and the callback is the one source of the outcome.
            native.api.ruvo_send_crash_data(native.state, &RuvoCrashReporterApiRuvoSendCrashDataCallback,
                                            userData);
        });
}

bool CrashReporter::DidLastSessionCrash() {
    const auto native = Native();
    // The byte is converted explicitly: 0 gives false, while 1 and 2 both give true.
    return BlittableBoolean::FromByte(native.api.ruvo_did_last_session_crash(native.state)).Value();
}

void CrashReporter::RuvoCrashReporterApiRuvoSendCrashDataCallback(const std::uint8_t success,
                                                                  void* const userData) noexcept {
    // The byte is captured by value, so the conversion does not depend on this function's frame.
    Deliver("CrashReporter.RuvoCrashReporterApiRuvoSendCrashDataCallback", userData,
            RuvoCrashReporterApiRuvoSendCrashDataCallbackId,
            [success] { return BlittableBoolean::FromByte(success).Value(); });
}

}  // namespace Vesk::RUVO::CrashReporter::API
