#pragma once
// What the upload uses of the SDK's crash-reporter module: one report is assembled piece
// by piece and then sent. The start-up step hands the crash reporter an adapter over the
// module; tests hand it a recording one.
#include <cstdint>
#include <functional>
#include <string>

namespace Vesk::CrashAnalytics {

// The module's info identifiers used by the upload.
enum class CrashInfoIdentifier : std::int32_t {
    GameVersion = 0,
    OsVersion = 1,
    StackTrace = 2,
    Other = 3,
};

class ICrashDataSender {
public:
    virtual ~ICrashDataSender() = default;

    // False once the module's native instance is gone.
    virtual bool IsNativeInstanceAvailable() const = 0;
    virtual void InitCrashData(std::uint64_t timeStamp) = 0;
    virtual void AddCrashDataVersion(const std::string& component, const std::string& version) = 0;
    virtual void AddCrashDataInfo(CrashInfoIdentifier identifier, const std::string& value) = 0;
    virtual void AddCrashDataLogMessage(const std::string& message) = 0;
    virtual void AddCrashDataLoadAddress(const std::string& loadAddress) = 0;
    // Sends what was added since InitCrashData; onResult runs once, on the thread the
    // module reports on.
    virtual void SendCrashData(std::function<void(bool success)> onResult) = 0;
};

}  // namespace Vesk::CrashAnalytics
