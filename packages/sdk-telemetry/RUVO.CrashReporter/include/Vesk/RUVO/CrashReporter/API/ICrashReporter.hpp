#pragma once
// The SDK's crash reporter: assembles one report at a time and sends it. A report is what
// was added between InitCrashData and SendCrashData; the caller chooses the order of the
// Add calls. Texts are passed as zero-terminated UTF-8 for the call only.
#include <cstdint>
#include <memory>
#include <string>

#include "Vesk/RUVO/CrashReporter/Data/CrashAnalyticsCrashInfoIdentifier.hpp"
#include "Vesk/RUVO/CrashReporter/Data/CrashReporterCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::CrashReporter::API {

class ICrashReporter : public virtual ModuleApiBase::IRuvoModule {
public:
    // Starts a new report; timeStamp is seconds since 1970-01-01 00:00 UTC.
    virtual void InitCrashData(std::uint64_t timeStamp) = 0;
    virtual void AddCrashDataVersion(const std::string& component, const std::string& version) = 0;
    virtual void AddCrashDataInfo(Data::CrashAnalyticsCrashInfoIdentifier identifier, const std::string& value) = 0;
    virtual void AddCrashDataLogMessage(const std::string& message) = 0;
    virtual void AddCrashDataLoadAddress(const std::string& loadAddress) = 0;
    virtual void AddCrashDataUpdateAbTest(const std::string& experimentName, const std::string& assignedGroup) = 0;
    // Sends the report; the callback hears the outcome once, on the dispatcher (null: the
    // module's default, which runs it on the library's thread). A send cannot be cancelled:
    // the caller disposes the handler after the callback has run.
    virtual void SendCrashData(
        Data::CrashReporterCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    // The library's one-byte answer as bool (any non-zero byte is true).
    virtual bool DidLastSessionCrash() = 0;
};

}  // namespace Vesk::RUVO::CrashReporter::API
