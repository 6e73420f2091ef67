/*
 * Fills a run configuration from a JSON asset and then from environment variables. Load reads the
 * file within a size limit, checks and parses the text, and hands the object to ReadJson, which
 * looks up each member by key and keeps the current value of an absent one. A standard exception
 * on that path is logged and the half-filled object is swapped for one holding the defaults. The
 * API keys from the environment come last, so they win over both the asset and the defaults.
 */
#include "Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include <Engine/Debug.hpp>
#include <Runtime/ReaderLimits.hpp>

#include <Runtime/Exceptions.hpp>
#include <Runtime/SaveFile.hpp>

#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"

namespace Vesk::RUVOInitializer {

namespace {

// A member of the wrong type or range. The value is never quoted (a key pasted into the
// wrong member would reach the log): the error names the member and what its value is.
class MemberError : public ::Runtime::FormatException {
public:
    // The base class is initialised first, so the message is composed before the two strings are
    // moved into the fields. They are also kept apart so that Load can rebuild the message with a
    // byte position between them.
    MemberError(std::string member, std::string problem)
        : FormatException("the member \"" + member + "\": " + problem), member_(std::move(member)),
          problem_(std::move(problem)) {}
    const std::string& Member() const { return member_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string member_;
    std::string problem_;
};

// Only a missing member falls back to the current value. A member that is present must be a real
// JSON boolean: null, 1 and "true" all throw.
bool BoolField(const nlohmann::json& fields, const char* key, const bool current) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return current;
    }
    if (!found->is_boolean()) {
        throw MemberError(key, std::string(::Runtime::JsonKindOf(*found)) + " is not a boolean");
    }
    return found->get<bool>();
}

// An empty text in the asset counts as present and replaces the current value, whereas null throws
// like any other wrong kind.
std::string TextField(const nlohmann::json& fields, const char* key, const std::string& current) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return current;
    }
    if (!found->is_string()) {
        throw MemberError(key, std::string(::Runtime::JsonKindOf(*found)) + " is not a text");
    }
    return found->get<std::string>();
}

// T is deduced from the field passed as current, so the declared type of that field decides which
// numbers are accepted. Changing a field's type therefore changes what the asset may hold.
template <typename T>
T NumberField(const nlohmann::json& fields, const char* key, const T current) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return current;
    }
    // The condition asks whether the optional holds something, not whether the number is nonzero,
    // so a 0 in the asset is taken.
    if (const std::optional<T> value = ::Runtime::JsonNumberAs<T>(*found)) {
        return *value;
    }
    throw MemberError(key, std::string(::Runtime::JsonKindOf(*found)) + " is not " + ::Runtime::JsonNumberExpectation<T>());
}

// These four are all the whitespace JSON allows between tokens; std::isspace would also accept
// vertical tab and form feed.
bool IsJsonSpace(const char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the value of the top-level member `name` begins (its last occurrence, the one the
// parser keeps), counted from 1 as the parser's errors count; none when it is not there.
// `text` has already been read as one JSON object.
std::optional<std::size_t> ValuePosition(const std::string& text, const std::string& name) {
    // Scans the raw text because the parsed object no longer knows where its members stood. For
    // the name b in {"a": {"b": 1}, "b": 2} the inner b is passed over at depth 2; the outer value
    // sits at index 21, so the result is 22. A match does not end the scan, so a later duplicate
    // overwrites an earlier one.
    std::optional<std::size_t> found;
    // Depth 1 means directly inside the outermost object.
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Brackets are counted only here, outside strings. Whole strings are consumed below, so a
        // brace inside a text cannot upset the depth.
        if (c != '"') {
            depth += (c == '{' || c == '[') ? 1 : (c == '}' || c == ']') ? -1 : 0;
            ++i;
            continue;
        }
        const std::size_t start = i;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string, and in a text ending with an escaped backslash the closing quote is still
            // seen.
            i += text[i] == '\\' ? 1 : 0;
        }
        ++i;  // past the closing quote
        std::size_t next = i;
        while (next < text.size() && IsJsonSpace(text[next])) {
            ++next;
        }
        // The colon tells a member name from a text value, which is followed by a comma or a
        // closing brace.
        if (depth == 1 && next < text.size() && text[next] == ':') {
            const nlohmann::json key = nlohmann::json::parse(text.substr(start, i - start), nullptr, false);
            if (key.is_string() && key.get<std::string>() == name) {
                for (++next; next < text.size() && IsJsonSpace(text[next]); ++next) {
                }
                // next is an index from 0, hence the added 1.
                found = next + 1;
            }
        }
    }
    return found;
}

// Parses the asset without ever quoting it: the parser's own message shows the text it
// last read, which may be part of an API key. The error names the byte and the member.
nlohmann::json ParseQuotingNothing(const std::string& text) {
    // The callback keeps these two up to date while the parser runs, so the handler below can tell
    // where it stopped. In {"a": tru} the value of a never completes and the error says "in the
    // value of"; in {"a": 1 "b": 2} the 1 was read, so it says "after the member".
    std::string member;
    bool valueRead = false;
    const nlohmann::json::parser_callback_t track = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        // At depth 1 the key event fires for the members of the outermost object only; nested
        // names do not replace the one being tracked.
        if (depth == 1 && event == nlohmann::json::parse_event_t::key) {
            member = parsed.get<std::string>();
            valueRead = false;
        } else if (depth == 1 && event == nlohmann::json::parse_event_t::value) {
            valueRead = true;
        }
        // Returning false would make the parser drop the element from the result.
        return true;
    };
    try {
        return nlohmann::json::parse(text, track);
    } catch (const nlohmann::json::parse_error& error) {
        // With no member name recorded, as when the text fails before its first key, the error
        // carries the byte alone.
        std::string where = member.empty() ? std::string()
                                           : std::string(valueRead ? " after the member \"" : " in the value of \"") +
                                                 ::Runtime::ToValidUtf8(member) + "\"";
        throw ::Runtime::FormatException("not valid JSON at byte " + std::to_string(error.byte) + where);
    }
}

}  // namespace

// Fields are assigned one by one, so a MemberError part way leaves the earlier ones already
// changed. Load throws such an object away; another caller that catches the error must not go on
// using it as if it were unchanged. Since each call passes the field's own value as fallback, the
// read merges over what the object already holds.
void RuvoRunConfiguration::ReadJson(const nlohmann::json& fields) {
    BaseGameConfig::ReadJson(fields);
    serverUrl_ = TextField(fields, "serverUrl", serverUrl_);
    veskAppId_ = NumberField(fields, "veskAppId", veskAppId_);
    eventSourceUrl_ = TextField(fields, "eventSourceUrl", eventSourceUrl_);
    monitorBuildVariation_ = NumberField(fields, "monitorBuildVariation", monitorBuildVariation_);
    helpCenterBuildType_ = NumberField(fields, "helpCenterBuildType", helpCenterBuildType_);
    ruvoFolder_ = TextField(fields, "ruvoFolder", ruvoFolder_);
    sslCertificate_ = TextField(fields, "sslCertificate", sslCertificate_);
    loggerLevel_ = NumberField(fields, "loggerLevel", loggerLevel_);
    useExperimentalLogger_ = BoolField(fields, "useExperimentalLogger", useExperimentalLogger_);
    useExperimentalAssert_ = BoolField(fields, "useExperimentalAssert", useExperimentalAssert_);
    useLazyInitialization_ = BoolField(fields, "useLazyInitialization", useLazyInitialization_);
    initializeWithYields_ = BoolField(fields, "initializeWithYields", initializeWithYields_);
    setupNotificationsIos_ = BoolField(fields, "setupNotificationsIos", setupNotificationsIos_);
    setupNotificationsAndroid_ = BoolField(fields, "setupNotificationsAndroid", setupNotificationsAndroid_);
    setupNotificationsDesktop_ = BoolField(fields, "setupNotificationsDesktop", setupNotificationsDesktop_);
    initializeStoreModule_ = BoolField(fields, "initializeStoreModule", initializeStoreModule_);
    initializeAdsModule_ = BoolField(fields, "initializeAdsModule", initializeAdsModule_);
    useCloudstorageModule_ = BoolField(fields, "useCloudstorageModule", useCloudstorageModule_);
    initializeHealthMonitor_ = BoolField(fields, "initializeHealthMonitor", initializeHealthMonitor_);
    initializeItemDeliverer_ = BoolField(fields, "initializeItemDeliverer", initializeItemDeliverer_);
    initializeLifecycleTracking_ = BoolField(fields, "initializeLifecycleTracking", initializeLifecycleTracking_);
    initializeFriendship_ = BoolField(fields, "initializeFriendship", initializeFriendship_);
    initializeDeeplinks_ = BoolField(fields, "initializeDeeplinks", initializeDeeplinks_);
    initializeInventory_ = BoolField(fields, "initializeInventory", initializeInventory_);
    initializeGuilds_ = BoolField(fields, "initializeGuilds", initializeGuilds_);
    initializeTermsOfUse_ = BoolField(fields, "initializeTermsOfUse", initializeTermsOfUse_);
    initializeFirebaseAnalytics_ = BoolField(fields, "initializeFirebaseAnalytics", initializeFirebaseAnalytics_);
    initializeForcedGameUpdate_ = BoolField(fields, "initializeForcedGameUpdate", initializeForcedGameUpdate_);
    initializeLibzip_ = BoolField(fields, "initializeLibzip", initializeLibzip_);
    initializePrivacyAgeComplianceOverlord_ = BoolField(fields, "initializePrivacyAgeComplianceOverlord", initializePrivacyAgeComplianceOverlord_);
    initializeSocialMessaging_ = BoolField(fields, "initializeSocialMessaging", initializeSocialMessaging_);
    initializeNativeSharing_ = BoolField(fields, "initializeNativeSharing", initializeNativeSharing_);
    guildsCacheSize_ = NumberField(fields, "guildsCacheSize", guildsCacheSize_);
    networkMonitorTimeoutInterval_ = NumberField(fields, "networkMonitorTimeoutInterval", networkMonitorTimeoutInterval_);
    downloadContentTimeoutInterval_ = NumberField(fields, "downloadContentTimeoutInterval", downloadContentTimeoutInterval_);
    taskQueueProcessTasksTimeLimit_ = NumberField(fields, "taskQueueProcessTasksTimeLimit", taskQueueProcessTasksTimeLimit_);
    // For these two and the pb API keys the asset has no final say: Load applies the environment
    // afterwards.
    mediationApiKeyIos_ = TextField(fields, "mediationApiKeyIos", mediationApiKeyIos_);
    mediationApiKeyAndroid_ = TextField(fields, "mediationApiKeyAndroid", mediationApiKeyAndroid_);
    jsonRpcRequestTimeout_ = NumberField(fields, "jsonRpcRequestTimeout", jsonRpcRequestTimeout_);
    jsonRpcBatchSize_ = NumberField(fields, "jsonRpcBatchSize", jsonRpcBatchSize_);
    identityModuleRetriesByDefault_ = BoolField(fields, "identityModuleRetriesByDefault", identityModuleRetriesByDefault_);
    identityModuleRetryInterval_ = NumberField(fields, "identityModuleRetryInterval", identityModuleRetryInterval_);
    identityCloudStorageEnabled_ = BoolField(fields, "identityCloudStorageEnabled", identityCloudStorageEnabled_);
    initializePromotionsBraze_ = BoolField(fields, "initializePromotionsBraze", initializePromotionsBraze_);
    identityMigrationEnabled_ = BoolField(fields, "identityMigrationEnabled", identityMigrationEnabled_);
    // The six PAC members are spelled with a capital P in the asset, unlike the fields. Lookup is
    // case-sensitive, so a member written pACCheckBehaviour would not be found here and the
    // current value would stay.
    pACCheckBehaviour_ = NumberField(fields, "PACCheckBehaviour", pACCheckBehaviour_);
    pACDeliveryRetryIntervalMilliseconds_ = NumberField(fields, "PACDeliveryRetryIntervalMilliseconds", pACDeliveryRetryIntervalMilliseconds_);
    pACDeliveryRetryCount_ = NumberField(fields, "PACDeliveryRetryCount", pACDeliveryRetryCount_);
    pACViewsEnvironment_ = NumberField(fields, "PACViewsEnvironment", pACViewsEnvironment_);
    pACViewsRequestFlowControl_ = NumberField(fields, "PACViewsRequestFlowControl", pACViewsRequestFlowControl_);
    pACViewsRestrictionType_ = NumberField(fields, "PACViewsRestrictionType", pACViewsRestrictionType_);
    forcedGameUpdateApplicationVersion_ = TextField(fields, "forcedGameUpdateApplicationVersion", forcedGameUpdateApplicationVersion_);
    pbMinIgpTriggerInterval_ = NumberField(fields, "pbMinIgpTriggerInterval", pbMinIgpTriggerInterval_);
    pbIgpOrientation_ = NumberField(fields, "pbIgpOrientation", pbIgpOrientation_);
    pbEnableAnimation_ = BoolField(fields, "pbEnableAnimation", pbEnableAnimation_);
    pbTriggerResponseTimeout_ = NumberField(fields, "pbTriggerResponseTimeout", pbTriggerResponseTimeout_);
    pbIosApiKey_ = TextField(fields, "pbIosApiKey", pbIosApiKey_);
    pbAndroidApiKey_ = TextField(fields, "pbAndroidApiKey", pbAndroidApiKey_);
    pbAndroidFirebaseSenderId_ = TextField(fields, "pbAndroidFirebaseSenderId", pbAndroidFirebaseSenderId_);
    pbAndroidNotificationAccentColor_ = NumberField(fields, "pbAndroidNotificationAccentColor", pbAndroidNotificationAccentColor_);
    pbAndroidNotificationSmallIconDrawable_ = TextField(fields, "pbAndroidNotificationSmallIconDrawable", pbAndroidNotificationSmallIconDrawable_);
    pbAndroidNotificationBigIconDrawable_ = TextField(fields, "pbAndroidNotificationBigIconDrawable", pbAndroidNotificationBigIconDrawable_);
}

// A standard exception from the reading or parsing does not reach the caller, who gets an object
// with defaults and a log entry instead. A caller therefore cannot tell from the result that the
// asset was refused.
std::shared_ptr<RuvoRunConfiguration> RuvoRunConfiguration::Load(const std::filesystem::path& file) {
    constexpr int MaxDepth = 8;
    // 262144 bytes. This limit and the depth limit are applied before the JSON parser sees the
    // text.
    constexpr std::uint64_t MaxBytes = 256 * 1024;
    auto configuration = std::make_shared<RuvoRunConfiguration>();
    try {
        const std::string text = ::Runtime::ReadFileWithin(file.string(), MaxBytes);
        ::Runtime::CheckJsonText(text, MaxDepth, "the text");
        const nlohmann::json fields = ParseQuotingNothing(text);
        // A bare number or an array is valid JSON too, so parsing alone does not settle this.
        // ValuePosition also relies on it, since it takes depth 1 to be the inside of an object.
        if (!fields.is_object()) {
            throw ::Runtime::FormatException("the asset is not a JSON object");
        }
        // MemberError is caught separately because the position can only be found while the text
        // is at hand. The new exception then goes to the outer handler like the others. For
        // {"veskAppId": true} the value starts at index 14, so the message says byte 15.
        try {
            configuration->ReadJson(fields);
        } catch (const MemberError& error) {
            const std::optional<std::size_t> position = ValuePosition(text, error.Member());
            throw ::Runtime::FormatException("the member \"" + ::Runtime::ToValidUtf8(error.Member()) + "\"" +
                                             (position ? " at byte " + std::to_string(*position) : std::string()) +
                                             ": " + error.Problem());
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError("RuvoRunConfiguration: " + file.string() + ": " + error.what() +
                                "; the defaults are used");
        // A fresh object, because ReadJson may have filled some fields before it threw.
        configuration = std::make_shared<RuvoRunConfiguration>();
    }
    // Placed after the try block so that keys from the environment also apply when the asset was
    // refused.
    configuration->ReadApiKeysFromEnvironment();
    return configuration;
}

// A key is taken from the environment as the asset would take it: without control
// characters. A refused key is named with the position of the fault, never shown.
void RuvoRunConfiguration::ReadApiKeysFromEnvironment() {
    const auto apply = [](const char* name, std::string& key) {
        const char* const value = std::getenv(name);
        // Unset and empty are treated alike, so the environment can replace a key but cannot blank
        // one that the asset set.
        if (value == nullptr || *value == '\0') {
            return;
        }
        const std::string_view text(value);
        const auto control = std::find_if(text.begin(), text.end(), [](const char c) {
            // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and
            // would count as below 0x20 without the cast.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        // A refused variable leaves the key as it was, and nothing is trimmed: a value of abc with
        // a trailing newline is refused, at position 3. That position counts from 0, unlike the
        // byte positions in the JSON errors.
        if (control != text.end()) {
            Engine::Debug::LogError(std::string("RuvoRunConfiguration: the environment variable ") + name +
                                    " holds a control character at position " +
                                    std::to_string(control - text.begin()) + "; it is not used");
            return;
        }
        key = value;
    };
    apply("VESK_RUVO_MEDIATION_API_KEY_ANDROID", mediationApiKeyAndroid_);
    apply("VESK_RUVO_MEDIATION_API_KEY_IOS", mediationApiKeyIos_);
    apply("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID", pbAndroidApiKey_);
    apply("VESK_RUVO_PROMOTIONS_API_KEY_IOS", pbIosApiKey_);
}

// The type travels as a template argument, so registering needs no instance and reads no asset
// here.
void RuvoRunConfiguration::RegisterConfigurationType() {
    EnvironmentConfigurator::Core::ConfigurationCatalog::Register<RuvoRunConfiguration>(CatalogTypeName);
}

}  // namespace Vesk::RUVOInitializer
