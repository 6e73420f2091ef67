#pragma once
// One stored crash report: a JSON object whose members are these fields, by name, in
// this order. Written by the crash writer, read back for upload.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk::CrashAnalytics {

struct CrashReportDto {
    // Seconds since 1970-01-01 00:00 UTC.
    std::uint64_t TimeStampUtc = 0;
    std::string OsVersion;
    std::string GameVersion;
    std::string EngineName;
    std::string EngineVersion;
    std::string Message;
    std::string LoadAddress;
    std::string EngineFrameworkLoadAddress;
    std::string NativeStackTrace;
    std::string InternalStackTrace;
    std::string InternalMessage;
    std::map<std::string, std::string> CustomFields;
    std::vector<std::string> Breadcrumbs;

    friend bool operator==(const CrashReportDto&, const CrashReportDto&) = default;

    // The JSON text, members in field order.
    std::string ToJson() const;
    // Reads a report. Missing members keep their defaults; text that is not a JSON object,
    // nests deeper than the layout allows, or holds a member of the wrong kind throws
    // FormatException naming `what` (the file) and the member.
    static CrashReportDto FromJson(std::string_view text, std::string_view what);
};

}  // namespace Vesk::CrashAnalytics
