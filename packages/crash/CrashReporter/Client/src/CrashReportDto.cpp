/*
 * Converts a crash report to and from its JSON text. ToJson writes every member that FromJson
 * reads back: one that is missing or null keeps its default, unknown ones are ignored, and one of
 * the wrong type fails the whole report. The caller's description of the source, passed as what,
 * starts the error texts built here, so a log line can tell which report was bad.
 */
#include "Vesk/CrashAnalytics/CrashReportDto.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>

#include <nlohmann/json.hpp>

namespace Vesk::CrashAnalytics {

namespace {

// The layout nests two levels (the report, its CustomFields); a little room beyond that.
constexpr int MaxDepth = 4;

// With what set to a.json and member to Message, the text reads a.json: "Message" is not a text.
[[noreturn]] void Fail(std::string_view what, const std::string& member, const char* reason) {
    throw Runtime::FormatException(std::string(what) + ": \"" + member + "\" " + reason);
}

// Copies one text member into field. Absent and null both leave field untouched, so a report
// lacking the member still loads; a number or an object under the key throws.
void ReadText(const nlohmann::json& report, const char* key, std::string& field, std::string_view what) {
    const auto found = report.find(key);
    if (found == report.end() || found->is_null()) {
        return;
    }
    if (!found->is_string()) {
        Fail(what, key, "is not a text");
    }
    field = found->get<std::string>();
}

}  // namespace

std::string CrashReportDto::ToJson() const {
    // The ordered variant keeps the members in the order they are set here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json report;
    report["TimeStampUtc"] = TimeStampUtc;
    report["OsVersion"] = OsVersion;
    report["GameVersion"] = GameVersion;
    report["EngineName"] = EngineName;
    report["EngineVersion"] = EngineVersion;
    report["Message"] = Message;
    report["LoadAddress"] = LoadAddress;
    report["EngineFrameworkLoadAddress"] = EngineFrameworkLoadAddress;
    report["NativeStackTrace"] = NativeStackTrace;
    report["InternalStackTrace"] = InternalStackTrace;
    report["InternalMessage"] = InternalMessage;
    // Set before the loop so that a report without custom fields gets an empty object instead of
    // lacking the member.
    report["CustomFields"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : CustomFields) {
        report["CustomFields"][key] = value;
    }
    report["Breadcrumbs"] = Breadcrumbs;
    // Invalid UTF-8 in a log message is replaced rather than failing the report.
    return report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

CrashReportDto CrashReportDto::FromJson(const std::string_view text, const std::string_view what) {
    // Runs before the parse, so a text rejected here never reaches the parser.
    Runtime::CheckJsonText(text, MaxDepth, what);
    nlohmann::json report;
    try {
        report = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // The JSON library's own exception becomes a FormatException, the type the shape checks
        // below throw, with the parser's message kept.
        throw Runtime::FormatException(std::string(what) + ": " + error.what());
    }
    if (!report.is_object()) {
        throw Runtime::FormatException(std::string(what) + ": the report is not a JSON object");
    }
    CrashReportDto dto;
    if (const auto stamp = report.find("TimeStampUtc"); stamp != report.end() && !stamp->is_null()) {
        dto.TimeStampUtc = Runtime::ReadJsonNumber<std::uint64_t>(*stamp, "TimeStampUtc");
    }
    ReadText(report, "OsVersion", dto.OsVersion, what);
    ReadText(report, "GameVersion", dto.GameVersion, what);
    ReadText(report, "EngineName", dto.EngineName, what);
    ReadText(report, "EngineVersion", dto.EngineVersion, what);
    ReadText(report, "Message", dto.Message, what);
    ReadText(report, "LoadAddress", dto.LoadAddress, what);
    ReadText(report, "EngineFrameworkLoadAddress", dto.EngineFrameworkLoadAddress, what);
    ReadText(report, "NativeStackTrace", dto.NativeStackTrace, what);
    ReadText(report, "InternalStackTrace", dto.InternalStackTrace, what);
    ReadText(report, "InternalMessage", dto.InternalMessage, what);
    if (const auto fields = report.find("CustomFields"); fields != report.end() && !fields->is_null()) {
        if (!fields->is_object()) {
            Fail(what, "CustomFields", "is not an object");
        }
        for (const auto& [key, value] : fields->items()) {
            // One entry that is not a text rejects the report instead of being dropped; a number
            // under the key level is named as CustomFields.level.
            if (!value.is_string()) {
                Fail(what, "CustomFields." + key, "is not a text");
            }
            dto.CustomFields[key] = value.get<std::string>();
        }
    }
    if (const auto lines = report.find("Breadcrumbs"); lines != report.end() && !lines->is_null()) {
        if (!lines->is_array()) {
            Fail(what, "Breadcrumbs", "is not a list");
        }
        dto.Breadcrumbs.reserve(lines->size());
        for (const nlohmann::json& line : *lines) {
            if (!line.is_string()) {
                Fail(what, "Breadcrumbs", "holds an entry that is not a text");
            }
            dto.Breadcrumbs.push_back(line.get<std::string>());
        }
    }
    return dto;
}

}  // namespace Vesk::CrashAnalytics
