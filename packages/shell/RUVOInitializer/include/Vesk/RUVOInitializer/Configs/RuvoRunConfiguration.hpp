#pragma once
// The SDK's run configuration asset: which modules to register, whether to create them
// at start-up, and the values module constructors take. 62 members, each read from the
// asset's JSON member of the field's name; an absent member keeps its default. Keys and
// identifiers are values of the asset, never of the code: the committed asset leaves every
// API key empty. Enumerations are kept as their 32-bit values.
//
//   { "type": "RuvoRunConfiguration", "serverUrl": "", "veskAppId": 0, "useLazyInitialization": true }
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <Runtime/TypeName.hpp>

#include "Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp"

namespace Vesk::RUVOInitializer {

class RuvoRunConfiguration final : public EnvironmentConfigurator::Core::BaseGameConfig {
public:
    static constexpr const char* CatalogTypeName = "RuvoRunConfiguration";

    RuvoRunConfiguration() = default;

    const std::string& ServerUrl() const noexcept { return serverUrl_; }
    std::int32_t VeskAppId() const noexcept { return veskAppId_; }
    const std::string& EventSourceUrl() const noexcept { return eventSourceUrl_; }
    std::int32_t MonitorBuildVariation() const noexcept { return monitorBuildVariation_; }
    std::int32_t HelpCenterBuildType() const noexcept { return helpCenterBuildType_; }
    const std::string& RuvoFolder() const noexcept { return ruvoFolder_; }
    const std::string& SSLCertificate() const noexcept { return sslCertificate_; }
    std::int32_t LoggerLevel() const noexcept { return loggerLevel_; }
    bool UseExperimentalLogger() const noexcept { return useExperimentalLogger_; }
    bool UseExperimentalAssert() const noexcept { return useExperimentalAssert_; }
    bool UseLazyInitialization() const noexcept { return useLazyInitialization_; }
    bool InitializeWithYield() const noexcept { return initializeWithYields_; }
    bool SetupNotificationsIos() const noexcept { return setupNotificationsIos_; }
    bool SetupNotificationsAndroid() const noexcept { return setupNotificationsAndroid_; }
    bool SetupNotificationsDesktop() const noexcept { return setupNotificationsDesktop_; }
    bool InitializeStoreModule() const noexcept { return initializeStoreModule_; }
    bool InitializeAdsModule() const noexcept { return initializeAdsModule_; }
    bool UseCloudstorageModule() const noexcept { return useCloudstorageModule_; }
    bool InitializeHealthMonitor() const noexcept { return initializeHealthMonitor_; }
    bool InitializeItemDelieverer() const noexcept { return initializeItemDeliverer_; }
    bool InitializeLifecycleTracking() const noexcept { return initializeLifecycleTracking_; }
    bool InitializeFriendship() const noexcept { return initializeFriendship_; }
    bool InitializeDeeplinks() const noexcept { return initializeDeeplinks_; }
    bool InitializeInventory() const noexcept { return initializeInventory_; }
    bool InitializeGuilds() const noexcept { return initializeGuilds_; }
    bool InitializeTermsOfUse() const noexcept { return initializeTermsOfUse_; }
    bool InitializeFirebaseAnalytics() const noexcept { return initializeFirebaseAnalytics_; }
    bool InitializeForcedGameUpdate() const noexcept { return initializeForcedGameUpdate_; }
    bool InitializeLibzip() const noexcept { return initializeLibzip_; }
    bool InitializePrivacyAgeComplianceOverlord() const noexcept { return initializePrivacyAgeComplianceOverlord_; }
    bool InitializeSocialMessaging() const noexcept { return initializeSocialMessaging_; }
    bool InitializeNativeSharing() const noexcept { return initializeNativeSharing_; }
    std::uint64_t GuildsCacheSize() const noexcept { return guildsCacheSize_; }
    std::int64_t NetworkMonitorTimeoutInterval() const noexcept { return networkMonitorTimeoutInterval_; }
    std::int64_t DownloadContentTimeoutInterval() const noexcept { return downloadContentTimeoutInterval_; }
    std::int32_t TaskQueueProcessTasksTimeLimit() const noexcept { return taskQueueProcessTasksTimeLimit_; }
    const std::string& MediationApiKeyIos() const noexcept { return mediationApiKeyIos_; }
    const std::string& MediationApiKeyAndroid() const noexcept { return mediationApiKeyAndroid_; }
    std::int64_t JsonRpcRequestTimeout() const noexcept { return jsonRpcRequestTimeout_; }
    std::uint32_t JsonRpcBatchSize() const noexcept { return jsonRpcBatchSize_; }
    bool IdentityModuleRetriesByDefault() const noexcept { return identityModuleRetriesByDefault_; }
    std::int64_t IdentityModuleRetryInterval() const noexcept { return identityModuleRetryInterval_; }
    bool IdentityCloudStorageEnabled() const noexcept { return identityCloudStorageEnabled_; }
    bool InitializePromotionsBraze() const noexcept { return initializePromotionsBraze_; }
    bool IdentityMigrationEnabled() const noexcept { return identityMigrationEnabled_; }
    std::int32_t AgeComplianceAgeComplianceCheckBehaviour() const noexcept { return pACCheckBehaviour_; }
    std::int64_t PrivacyAgeComplicanceDeliveryRetryIntervalMilliseconds() const noexcept { return pACDeliveryRetryIntervalMilliseconds_; }
    std::int32_t PrivacyAgeComplicanceDeliveryRetryCount() const noexcept { return pACDeliveryRetryCount_; }
    std::int32_t PrivacyAgeComplianceViewsEnvironment() const noexcept { return pACViewsEnvironment_; }
    std::int32_t PrivacyAgeComplianceViewsRequestFlowControl() const noexcept { return pACViewsRequestFlowControl_; }
    std::int32_t PrivacyAgeComplianceViewsRestrictionType() const noexcept { return pACViewsRestrictionType_; }
    const std::string& ForcedGameUpdateApplicationVersion() const noexcept { return forcedGameUpdateApplicationVersion_; }
    std::uint8_t pBrazeMinIgpTriggerInterval() const noexcept { return pbMinIgpTriggerInterval_; }
    std::int32_t pBrazeIgpOrientation() const noexcept { return pbIgpOrientation_; }
    bool pBrazeEnableAnimation() const noexcept { return pbEnableAnimation_; }
    std::int64_t pBrazeTriggerResponseTimeout() const noexcept { return pbTriggerResponseTimeout_; }
    const std::string& pBrazeIosApiKey() const noexcept { return pbIosApiKey_; }
    const std::string& pBrazeAndroidApiKey() const noexcept { return pbAndroidApiKey_; }
    const std::string& pBrazeAndroidFirebaseSenderId() const noexcept { return pbAndroidFirebaseSenderId_; }
    std::uint32_t pBrazeAndroidNotificationAccentColor() const noexcept { return pbAndroidNotificationAccentColor_; }
    const std::string& pBrazeAndroidNotificationSmallIconDrawable() const noexcept { return pbAndroidNotificationSmallIconDrawable_; }
    const std::string& pBrazeAndroidNotificationBigIconDrawable() const noexcept { return pbAndroidNotificationBigIconDrawable_; }

    // Reads the members the JSON object has. A member of the wrong type, or a number out of
    // its field's range, throws Runtime::FormatException naming the member.
    void ReadJson(const nlohmann::json& fields) override;

    // The asset read from a JSON file (a regular file, nesting capped). A file that is
    // missing or cannot be read is logged as an error naming the file and its reason, and
    // the defaults stand in, so the SDK still starts.
    static std::shared_ptr<RuvoRunConfiguration> Load(const std::filesystem::path& file);

    // The API keys of ads mediation and promotions are not kept in the repository: each is
    // taken from its environment setting when that is set and not empty
    // (VESK_RUVO_MEDIATION_API_KEY_ANDROID, VESK_RUVO_MEDIATION_API_KEY_IOS,
    // VESK_RUVO_PROMOTIONS_API_KEY_ANDROID, VESK_RUVO_PROMOTIONS_API_KEY_IOS). Load applies
    // them; the keys are never logged.
    void ReadApiKeysFromEnvironment();

    // Registers the asset under CatalogTypeName in the configuration catalog.
    static void RegisterConfigurationType();

private:
    std::string serverUrl_;
    std::int32_t veskAppId_ = 0;
    std::string eventSourceUrl_;
    std::int32_t monitorBuildVariation_ = 0;
    std::int32_t helpCenterBuildType_ = 0;
    std::string ruvoFolder_;
    std::string sslCertificate_;
    std::int32_t loggerLevel_ = 0;
    bool useExperimentalLogger_ = false;
    bool useExperimentalAssert_ = false;
    bool useLazyInitialization_ = false;
    bool initializeWithYields_ = false;
    bool setupNotificationsIos_ = false;
    bool setupNotificationsAndroid_ = false;
    bool setupNotificationsDesktop_ = false;
    bool initializeStoreModule_ = false;
    bool initializeAdsModule_ = false;
    bool useCloudstorageModule_ = false;
    bool initializeHealthMonitor_ = false;
    bool initializeItemDeliverer_ = false;
    bool initializeLifecycleTracking_ = false;
    bool initializeFriendship_ = false;
    bool initializeDeeplinks_ = false;
    bool initializeInventory_ = false;
    bool initializeGuilds_ = false;
    bool initializeTermsOfUse_ = false;
    bool initializeFirebaseAnalytics_ = false;
    bool initializeForcedGameUpdate_ = false;
    bool initializeLibzip_ = false;
    bool initializePrivacyAgeComplianceOverlord_ = false;
    bool initializeSocialMessaging_ = false;
    bool initializeNativeSharing_ = false;
    std::uint64_t guildsCacheSize_ = 0;
    std::int64_t networkMonitorTimeoutInterval_ = 300000;
    std::int64_t downloadContentTimeoutInterval_ = 300000;
    std::int32_t taskQueueProcessTasksTimeLimit_ = 0;
    std::string mediationApiKeyIos_;
    std::string mediationApiKeyAndroid_;
    std::int64_t jsonRpcRequestTimeout_ = 60000;
    std::uint32_t jsonRpcBatchSize_ = 25;
    bool identityModuleRetriesByDefault_ = false;
    std::int64_t identityModuleRetryInterval_ = 200;
    bool identityCloudStorageEnabled_ = false;
    bool initializePromotionsBraze_ = false;
    bool identityMigrationEnabled_ = false;
    std::int32_t pACCheckBehaviour_ = 0;
    std::int64_t pACDeliveryRetryIntervalMilliseconds_ = 0;
    std::int32_t pACDeliveryRetryCount_ = 0;
    std::int32_t pACViewsEnvironment_ = 0;
    std::int32_t pACViewsRequestFlowControl_ = 0;
    std::int32_t pACViewsRestrictionType_ = 0;
    std::string forcedGameUpdateApplicationVersion_;
    std::uint8_t pbMinIgpTriggerInterval_ = 0;
    std::int32_t pbIgpOrientation_ = 0;
    bool pbEnableAnimation_ = false;
    std::int64_t pbTriggerResponseTimeout_ = 0;
    std::string pbIosApiKey_;
    std::string pbAndroidApiKey_;
    std::string pbAndroidFirebaseSenderId_;
    std::uint32_t pbAndroidNotificationAccentColor_ = 0;
    std::string pbAndroidNotificationSmallIconDrawable_;
    std::string pbAndroidNotificationBigIconDrawable_;
};

}  // namespace Vesk::RUVOInitializer

RUNTIME_TYPE_NAME(Vesk::RUVOInitializer::RuvoRunConfiguration, "Vesk.RUVOInitializer.RuvoRunConfiguration");
