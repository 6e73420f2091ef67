#pragma once
// The crash writer over the native library "libcrashwriter": each operation calls the
// entry point of the same name, bound on first use.
#include <Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp>

#include <memory>
#include <mutex>

#include "Vesk/CrashAnalytics/ICrashWriter.hpp"

namespace Vesk::CrashAnalytics::Detail {

class NativeCrashWriter final : public ICrashWriter {
public:
    static constexpr const char* LibraryName = "libcrashwriter";

    // Throws DllNotFoundException when the library cannot be loaded.
    NativeCrashWriter();

    void InitializeCrashHandlers(const std::string& basePath, const std::string& engineVersion,
                                 const std::string& androidSdkLevel, const std::string& appVersion,
                                 bool installSignalHandler) override;
    void Configure(LogErrorIdFn errorId, NativeCrashHook crashHook, NativeLogCallback log,
                   bool exitOnException) override;
    void SaveCrashReport(const std::string& logMessage, const std::string& stackTrace) override;
    void AddBreadcrumb(const std::string& quotedMessage) override;
    void SimulateNativeCrash() override;

private:
    template <typename Function>
    Function Entry(Function& slot, const char* name);

    std::shared_ptr<RUVO::ModuleApiBase::Native::NativeLibrary> library_;
    std::mutex bindMutex_;
    void (*initialize_)(const char*, const char*, const char*, const char*, std::int32_t) = nullptr;
    void (*configure_)(LogErrorIdFn, NativeCrashHook, NativeLogCallback, std::int32_t) = nullptr;
    void (*save_)(const char*, const char*) = nullptr;
    void (*addBreadcrumb_)(const char*) = nullptr;
    void (*simulate_)() = nullptr;
};

}  // namespace Vesk::CrashAnalytics::Detail
