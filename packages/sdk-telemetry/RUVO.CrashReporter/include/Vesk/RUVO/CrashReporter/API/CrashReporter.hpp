#pragma once
// The crash-reporter module over libruvo-crash-reporter. Its eleven dependencies reach the
// library only as native instance pointers (0 for a null one), so they are taken as modules
// of any kind, in the library's order.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/CrashReporter/API/ICrashReporter.hpp"
#include "Vesk/RUVO/CrashReporter/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::CrashReporter::API {

class CrashReporter : public ModuleApiBase::RuvoModule, public ICrashReporter {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoCrashReporterApiRuvoSendCrashDataCallbackId = 0;

    // No instance throws "Unable to instantiate CrashReporter Module.".
    CrashReporter(Dependency logger, Dependency breadcrumb, Dependency deviceInfo, Dependency jsonRpcModule,
                  Dependency signInSourceProvider, Dependency coreUserIdProvider, Dependency trackingIdProvider,
                  Dependency rootDirProvider, Dependency fileSystem, Dependency abTest, Dependency urlProvider,
                  std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~CrashReporter() override = default;

    void InitCrashData(std::uint64_t timeStamp) override;
    void AddCrashDataVersion(const std::string& component, const std::string& version) override;
    void AddCrashDataInfo(Data::CrashAnalyticsCrashInfoIdentifier identifier, const std::string& value) override;
    void AddCrashDataLogMessage(const std::string& message) override;
    void AddCrashDataLoadAddress(const std::string& loadAddress) override;
    void AddCrashDataUpdateAbTest(const std::string& experimentName, const std::string& assignedGroup) override;
    void SendCrashData(
        Data::CrashReporterCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    bool DidLastSessionCrash() override;

    // The static C entry of a send's answer; public so that tests can call it as the library does.
    static void RuvoCrashReporterApiRuvoSendCrashDataCallback(std::uint8_t success, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    CrashReporterModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::CrashReporter::API
