#pragma once
// Where the crash reporter's data comes from: capture of counted log messages, the
// breadcrumbs, and the stored report files.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/CrashAnalytics/CrashCriteria.hpp"
#include "Vesk/CrashAnalytics/CrashReportDto.hpp"

namespace Vesk::CrashAnalytics {

class ICrashDataProvider {
public:
    // (isFirstException, shouldSkipCrash), on the thread that logged.
    using CrashCallback = std::function<void(bool isFirstException, bool shouldSkipCrash)>;
    // Component name to version, in insertion order.
    using CrashDataVersions = std::vector<std::pair<std::string, std::string>>;

    virtual ~ICrashDataProvider() = default;

    // Deletes the report last read (after it was sent) and forgets it.
    virtual void Cleanup() = 0;
    virtual void OnEnable() = 0;
    virtual void OnDisable() = 0;
    virtual void ForceHardCrash() = 0;
    virtual void ForceIgnoredError() = 0;
    virtual void ForceSoftCrash() = 0;
    virtual void ForceHandleExceptionLog(const std::string& logString, const std::string& stackTrace) = 0;
    virtual void LogBreadcrumb(const std::string& message) = 0;
    virtual std::vector<std::string> Breadcrumbs() const = 0;
    virtual std::optional<CrashReportDto> GetLastCrashReportDto() = 0;
    virtual CrashDataVersions GetCrashDataVersions() const = 0;
    virtual void SetCrashCallback(CrashCallback callback) = 0;
    virtual CrashCriteria GetCrashCriteria() const = 0;
    virtual void SetCrashCriteria(CrashCriteria criteria) = 0;
    virtual bool EnableZombieReporting() const = 0;
    virtual void SetEnableZombieReporting(bool enabled) = 0;
    virtual std::int32_t GetCrashReportsDtoCount() const = 0;
};

}  // namespace Vesk::CrashAnalytics
