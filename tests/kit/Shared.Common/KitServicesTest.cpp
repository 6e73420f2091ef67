/*
 * Tests the small services around an app: localization, clocks, audio, tracking, identity and
 * crash reporting. The services are used directly, through decorators, or looked up in a
 * GameContext under their interface type. Two local doubles stand in for real services: one
 * records the audio events it receives, the other reports a fixed user id. Many cases deal with
 * what happens when something is absent, such as a translation, an inner service, an id or a
 * context.
 */
#include <gtest/gtest.h>

#include <Runtime/DateTime.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/TimeSpan.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KitLogCapture.hpp"
#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/Services/AudioService.hpp"
#include "Vesk/Shared/Common/Services/CrashReporter.hpp"
#include "Vesk/Shared/Common/Services/IdentityProvider.hpp"
#include "Vesk/Shared/Common/Services/Localization.hpp"
#include "Vesk/Shared/Common/Services/TimeProvider.hpp"
#include "Vesk/Shared/Common/Services/TrackingService.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::Localizations;
using namespace Vesk::Shared::Common::TimeProviders;
using namespace Vesk::Shared::Common::Tracking;

namespace {

// Moves the entries into a shared map and wraps it, so a test can write its dictionary as a plain
// brace list.
std::shared_ptr<LanguageDictionary> Dictionary(std::map<std::string, std::string> entries) {
    return std::make_shared<LanguageDictionary>(std::make_shared<std::map<std::string, std::string>>(std::move(entries)));
}

// Keeps the ids in call order, duplicates included, so a test can check both arrival and order.
class RecordingAudio final : public IAudioService {
public:
    void TriggerEvent(const std::string& id) override { ids.push_back(id); }
    std::vector<std::string> ids;
};

class FixedIdentity final : public IIdentityProvider {
public:
    explicit FixedIdentity(std::optional<std::int64_t> id) : id_(id) {}
    std::optional<std::int64_t> GetCoreUserId() const override { return id_; }
    bool IsInitialized() const override { return true; }
    // The co_return makes this a coroutine, as the return type needs, with nothing to wait for.
    Engine::Routine Initialize() override { co_return; }

private:
    std::optional<std::int64_t> id_;
};

}  // namespace

TEST(LocalizationTest, AMissingKeyFallsBackToTheKeyItself) {
    // The order matters: the dictionary is asked first, and the provider that returns the key
    // answers only on a miss. The other way round, "play" would come back as "play".
    const auto chain = FallbackTo(std::make_shared<LocalizationProvider>(Dictionary({{"play", "Play"}})),
                                  std::make_shared<ReturnKeyLocalizationProvider>());
    // The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(chain->Localize("play"), (LocalizedString{"play", "Play"}));
    EXPECT_EQ(chain->Localize("quit"), (LocalizedString{"quit", "quit"}));
}

TEST(LocalizationTest, AnEmptyTextIsAnAnswerNotAMiss) {
    const auto chain = FallbackTo(std::make_shared<LocalizationProvider>(Dictionary({{"blank", ""}})),
                                  std::make_shared<ReturnKeyLocalizationProvider>());
    // Had the empty text counted as a miss, the fallback would have answered with "blank".
    EXPECT_EQ(chain->Localize("blank").Value, std::optional<std::string>(""));
    // Without a fallback behind it, a provider reports a miss as a default value and does not
    // throw.
    EXPECT_TRUE(LocalizationProvider(Dictionary({})).Localize("x").IsDefault());
}

TEST(LocalizationTest, DictionaryRefusesDuplicatesAndPlaceholdersAreReplaced) {
    LanguageDictionary dictionary;
    dictionary.Add("k", "v");
    EXPECT_THROW(dictionary.Add("k", "w"), Runtime::ArgumentException);

    const LocalizedString text{"score", "{0} of {1}"};
    // The arguments fill the placeholders by index and may differ in type: the number 3 goes to
    // {0} and the text to {1}.
    EXPECT_EQ(WithReplacedPlaceholders(text, 3, std::string("five")).Value, std::optional<std::string>("3 of five"));
    // One argument leaves {1} with nothing to fill it, which is an error and not a placeholder
    // left standing.
    EXPECT_THROW(WithReplacedPlaceholders(text, 3), Runtime::FormatException);
    // A missing text is refused, unlike an empty one, which is a valid value.
    EXPECT_THROW(WithReplacedPlaceholders(LocalizedString{"k", std::nullopt}, 1), Runtime::ArgumentNullException);
}

TEST(TimeProviderTest, AManualClockFastForwardsAllThree) {
    const Runtime::DateTime start = Runtime::DateTime::FromUnixTimeSeconds(1'000);
    ManualTimeProvider clock(start);
    clock.FastForward(Runtime::TimeSpan::FromSeconds(90));
    EXPECT_EQ(clock.TimeSinceStartup(), Runtime::TimeSpan::FromSeconds(90));
    EXPECT_EQ(clock.UtcNow(), start + Runtime::TimeSpan::FromSeconds(90));
    // This clock has no time-zone offset, so Now and UtcNow agree.
    EXPECT_EQ(clock.Now(), start + Runtime::TimeSpan::FromSeconds(90));
    // The start of 1,000 s plus 90 s is 1,090 s, or 1,090,000 ms.
    EXPECT_EQ(GetUnixTimeInMilliseconds(clock), 1'090'000);
}

TEST(TimeProviderTest, AManualClockOutOfRangeChangesNothing) {
    ManualTimeProvider clock;
    EXPECT_EQ(clock.UtcNow(), Runtime::DateTime::MinValue());
    // The clock moves forward only. The time since startup is still zero afterwards, so a refused
    // step leaves nothing half applied.
    EXPECT_THROW(clock.FastForward(Runtime::TimeSpan::FromSeconds(-1)), Runtime::ArgumentOutOfRangeException);
    EXPECT_EQ(clock.TimeSinceStartup(), Runtime::TimeSpan::Zero());
}

TEST(DebugServicesTest, WithoutADecoratedServiceEveryCallDoesNothing) {
    const Logger<> logger("Debug", std::make_shared<KitTest::CapturingLogWriter>());
    DebugAudioServiceDecorator audio(logger);
    // There is no inner service to pass this to. The test is that the call returns without
    // throwing.
    audio.TriggerEvent("click");
    DebugTrackingService tracking(logger);
    tracking.TrackEvent("start");
    EXPECT_EQ(tracking.FunnelId(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(NoopTrackingService().FunnelId(), "00000000-0000-0000-0000-000000000000");
}

TEST(DebugServicesTest, DecoratorsPassCallsOnAndRefuseAnEmptyLogger) {
    const auto inner = std::make_shared<RecordingAudio>();
    const auto writer = std::make_shared<KitTest::CapturingLogWriter>();
    const auto decorated = WithDebugLogs(inner, Logger<>("Debug", writer));
    decorated->TriggerEvent("click");
    EXPECT_EQ(inner->ids, std::vector<std::string>{"click"});
    // Passing a call on to an inner service writes no log entry of its own here.
    EXPECT_TRUE(writer->entries.empty());

    try {
        // A default-made logger is refused in the constructor, so the error shows where the
        // decorator is built and not at its first call.
        DebugAudioServiceDecorator refused(inner, Logger<>());
        FAIL() << "expected ArgumentException";
    } catch (const Runtime::ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "logger");
    }
}

TEST(AudioEventExtensionsTest, TriggersOnTheContextsService) {
    AppContextNs::GameContext context;
    const auto audio = std::make_shared<RecordingAudio>();
    // Registered under the interface, because Trigger looks for an IAudioService and knows nothing
    // of the recording class.
    context.RegisterService(audio, TypeOf<IAudioService>);
    Trigger("coin", context);
    // This form is given the service itself and needs no context. Both events land in the same
    // recorder, in call order.
    Trigger(AudioEventId("bell"), *audio);
    EXPECT_EQ(audio->ids, (std::vector<std::string>{"coin", "bell"}));
    // With no context passed, the global one is used, and none is set. A test in the same process
    // that leaves one behind would break this line.
    EXPECT_THROW(Trigger("nowhere"), Runtime::NullReferenceException);
}

TEST(IdentityProviderTest, AMissingIdReadsAsZero) {
    const FixedIdentity none(std::nullopt);
    EXPECT_FALSE(HasCoreUserId(none));
    // Zero alone does not tell a missing id from a stored zero, so callers that care must ask
    // HasCoreUserId.
    EXPECT_EQ(GetCoreUserIdOrDefault(none), 0);
    const FixedIdentity known(42);
    EXPECT_TRUE(HasCoreUserId(known));
    EXPECT_EQ(GetCoreUserIdOrDefault(known), 42);
}

TEST(CrashReporterTest, TheNoopReporterReportsEverySendAsDone) {
    CrashReporterNs::NoopCrashReporter reporter;
    reporter.LogBreadcrumb("b");
    // The reporter sends nothing yet answers true, so a caller that waits for success is not held
    // up.
    EXPECT_TRUE(reporter.SendCrashData());
}

TEST(LocalizationTest, LocalizeThroughAContext) {
    AppContextNs::GameContext context;
    context.RegisterService(std::make_shared<ReturnKeyLocalizationProvider>(), TypeOf<ILocalizationProvider>);
    EXPECT_EQ(Localize(context, "menu").Value, std::optional<std::string>("menu"));
}
