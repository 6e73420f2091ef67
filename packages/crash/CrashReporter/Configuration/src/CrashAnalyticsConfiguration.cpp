/*
 * Reads the crash-analytics asset from JSON into a configuration object, checking the kind of each
 * member it takes. Load limits the file's size and nesting, parses it and passes the object to
 * ReadJson, which uses the small field readers and ReadSkipRules. These report a wrong member by
 * throwing, and Load turns a failure into a logged error and a default configuration. Patterns of
 * skip rules are only checked to be texts here; SkipReportUtil compiles them later.
 */
#include "Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp"

#include <cstdint>

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Runtime/SaveFile.hpp>
#include <Vesk/EnvironmentConfigurator/Core/ConfigFields.hpp>
#include <Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp>

#include <nlohmann/json.hpp>

namespace Vesk::CrashAnalytics {

namespace {

// The asset, its skip rules, their list and one rule: four levels.
constexpr int MaxDepth = 6;
// 262144 bytes, the limit handed to the file read so that an oversized asset is refused before
// parsing.
constexpr std::uint64_t MaxFileBytes = 256 * 1024;

// An absent or null member keeps the current value, while an empty text replaces it.
std::string TextField(const nlohmann::json& fields, const char* key, const std::string& current) {
    const auto found = fields.find(key);
    if (found == fields.end() || found->is_null()) {
        return current;
    }
    if (!found->is_string()) {
        throw Runtime::FormatException(std::string("CrashAnalyticsConfiguration: \"") + key + "\" is not a text");
    }
    return found->get<std::string>();
}

// Unlike TextField, a null member is not treated as absent: it is not a boolean, so it throws.
bool BoolField(const nlohmann::json& fields, const char* key, const bool current) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return current;
    }
    if (!found->is_boolean()) {
        throw Runtime::FormatException(std::string("CrashAnalyticsConfiguration: \"") + key + "\" is not a boolean");
    }
    return found->get<bool>();
}

// Null gives no rules at all, and an empty list gives an empty rule set. The order of the list is
// kept, because the first matching rule wins when a message is tested.
std::shared_ptr<const SkipCrashConfigurations> ReadSkipRules(const nlohmann::json& value) {
    if (value.is_null()) {
        return nullptr;
    }
    // On a value that is not an object, find returns end(), so it can run before the kind is
    // checked.
    const auto list = value.find("crashConfigs");
    if (!value.is_object() || list == value.end() || !list->is_array()) {
        throw Runtime::FormatException(
            "CrashAnalyticsConfiguration: \"SkipCrashConfigurations\" needs a list \"crashConfigs\"");
    }
    auto rules = std::make_shared<SkipCrashConfigurations>();
    for (const nlohmann::json& entry : *list) {
        // A non-object entry gets end() as a placeholder; the test below rejects it before the
        // iterator is used.
        const auto pattern = entry.is_object() ? entry.find("errorRegex") : entry.end();
        if (!entry.is_object() || pattern == entry.end() || !pattern->is_string()) {
            throw Runtime::FormatException(
                "CrashAnalyticsConfiguration: every entry of \"crashConfigs\" needs a text \"errorRegex\"");
        }
        rules->crashConfigs.push_back({pattern->get<std::string>(), BoolField(entry, "doNotReport", false)});
    }
    return rules;
}

}  // namespace

// Each reader gets the member's current value as its fallback, so absent members keep what the
// object already held. Members are assigned one after another, so an exception leaves the earlier
// ones changed.
void CrashAnalyticsConfiguration::ReadJson(const nlohmann::json& fields) {
    BaseGameConfig::ReadJson(fields);
    DefaultBuildId = TextField(fields, "DefaultBuildId", DefaultBuildId);
    AndroidBuildId = TextField(fields, "AndroidBuildId", AndroidBuildId);
    IosBuildId = TextField(fields, "IosBuildId", IosBuildId);
    WorkingDirectory = TextField(fields, "WorkingDirectory", WorkingDirectory);
    const auto criteria = EnvironmentConfigurator::Core::NumberField<std::int32_t>(
        fields, "CrashCriteria", static_cast<std::int32_t>(crashCriteria));
    // The three flags add up to 1 + 2 + 4 = 7, so this range admits every combination, and 8 would
    // set a bit that no flag uses.
    if (criteria < 0 || criteria > 7) {
        throw Runtime::FormatException("CrashAnalyticsConfiguration: \"CrashCriteria\" must be from 0 to 7, not " +
                                       std::to_string(criteria));
    }
    crashCriteria = static_cast<CrashCriteria>(criteria);
    EnableZombieModeReporting = BoolField(fields, "EnableZombieModeReporting", EnableZombieModeReporting);
    AppendArchToBuildId = BoolField(fields, "AppendArchToBuildId", AppendArchToBuildId);
    EnableConsoleCommands = BoolField(fields, "EnableConsoleCommands", EnableConsoleCommands);
    IncludeRUVOAndroidSymbolsUpload = BoolField(fields, "IncludeRUVOAndroidSymbolsUpload", IncludeRUVOAndroidSymbolsUpload);
    DoNotExitEditorPlayModeOnErrors = BoolField(fields, "DoNotExitEditorPlayModeOnErrors", DoNotExitEditorPlayModeOnErrors);
    // An absent member keeps the current rules, but an explicit null clears them.
    if (const auto rules = fields.find("SkipCrashConfigurations"); rules != fields.end()) {
        skipCrashConfigurations = ReadSkipRules(*rules);
    }
}

std::shared_ptr<CrashAnalyticsConfiguration> CrashAnalyticsConfiguration::Load(const std::filesystem::path& file) {
    auto configuration = std::make_shared<CrashAnalyticsConfiguration>();
    try {
        const std::string text = Runtime::ReadFileWithin(file.string(), MaxFileBytes);
        // Runs before the parse so that the depth limit applies before any JSON tree is built.
        Runtime::CheckJsonText(text, MaxDepth, "the text");
        const nlohmann::json fields = nlohmann::json::parse(text.begin(), text.end());
        if (!fields.is_object()) {
            throw Runtime::FormatException("the asset is not a JSON object");
        }
        configuration->ReadJson(fields);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("CrashAnalyticsConfiguration: " + file.string() + ": " + error.what() +
                                "; the defaults are used");
        // A fresh object drops whatever ReadJson had already assigned. If DefaultBuildId was read
        // as "1042" and CrashCriteria then failed with 9, the build id would otherwise survive
        // among the defaults.
        configuration = std::make_shared<CrashAnalyticsConfiguration>();
    }
    return configuration;
}

// The registered name is the text that a configuration list gives as "type" to select this class.
void CrashAnalyticsConfiguration::RegisterConfigurationType() {
    EnvironmentConfigurator::Core::ConfigurationCatalog::Register<CrashAnalyticsConfiguration>(CatalogTypeName);
}

}  // namespace Vesk::CrashAnalytics
