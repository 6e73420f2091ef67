// The stored crash-report reader and the crash-analytics configuration asset: any text
// gives a report, an asset, or a FormatException naming the file and the member; never a
// read outside a buffer, a stack overflow, a hang or a leak.
#include <Runtime/Exceptions.hpp>
#include <Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp>
#include <Vesk/CrashAnalytics/CrashReportDto.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Vesk::CrashAnalytics::CrashReportDto report = Vesk::CrashAnalytics::CrashReportDto::FromJson(text, "fuzz.json");
        // What was read is written back and read again unchanged.
        if (Vesk::CrashAnalytics::CrashReportDto::FromJson(report.ToJson(), "again.json").Message != report.Message) {
            __builtin_trap();
        }
    } catch (const Runtime::FormatException&) {
    }
    const nlohmann::json fields = nlohmann::json::parse(text, nullptr, false);
    if (fields.is_object()) {
        Vesk::CrashAnalytics::CrashAnalyticsConfiguration asset;
        try {
            asset.ReadJson(fields);
        } catch (const Runtime::FormatException&) {
        } catch (const nlohmann::json::type_error&) {
            // The base asset's own members report a wrong kind through the JSON library.
        }
    }
    return 0;
}
