#pragma once
// The crash-reporter module over libruvo-crash-reporter. Its eleven dependencies reach the
// library only as native instance pointers (0 for a null one), so they are taken as modules
// of any kind, in the library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/CrashReporter/API/ICrashReporter.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct CrashReporterModule;

namespace Vesk::RUVO::CrashReporter::API {

struct CrashReporterDescriptor {
    using Block = ::CrashReporterModule;
    static constexpr std::string_view ModuleName = "CrashReporter";
    static constexpr const char* LibraryName = "libruvo-crash-reporter";
    static constexpr const char* InstantiateSymbol = "ruvo_crash_reporter_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_crash_reporter_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::Breadcrumb,
        ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::AbTest,
        ModuleApiBase::ModuleType::UrlProvider};
};

class CrashReporter : public ModuleApiBase::Bindings::NativeModule<CrashReporterDescriptor>,
                      public ICrashReporter {
public:
    using Descriptor = CrashReporterDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoCrashReporterApiRuvoSendCrashDataCallbackId = 0;

    // No instance throws "Unable to instantiate CrashReporter Module.".
    CrashReporter(Dependency logger, Dependency breadcrumb, Dependency deviceInfo, Dependency jsonRpcModule,
                  Dependency signInSourceProvider, Dependency coreUserIdProvider,
                  Dependency trackingIdProvider, Dependency rootDirProvider, Dependency fileSystem,
                  Dependency abTest, Dependency urlProvider,
                  DispatcherPtr callbackThreadDispatcher = nullptr);

    void InitCrashData(std::uint64_t timeStamp) override;
    void AddCrashDataVersion(const std::string& component, const std::string& version) override;
    void AddCrashDataInfo(Data::CrashAnalyticsCrashInfoIdentifier identifier,
                          const std::string& value) override;
    void AddCrashDataLogMessage(const std::string& message) override;
    void AddCrashDataLoadAddress(const std::string& loadAddress) override;
    void AddCrashDataUpdateAbTest(const std::string& experimentName,
                                  const std::string& assignedGroup) override;
    void SendCrashData(Data::CrashReporterCallback callback, HandlerPtr& nativeAllocationsHandler,
                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool DidLastSessionCrash() override;

    // The static C entry of a send's answer; public so that tests can call it as the library does.
    static void RuvoCrashReporterApiRuvoSendCrashDataCallback(std::uint8_t success, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::CrashReporter::API
