/*
 * Checks how game events become JSON tracking events and how these reach the tracking SDK. A
 * handler listens on an event bus, turns a tracked record into one JSON text and passes it to a
 * tracking service. Here a recording service keeps the texts for exact comparison, and a fixed
 * time provider makes the time stamps known. The service that hands events to the SDK, the JSON
 * writer and the time helper are then tested on their own.
 */
#include <gtest/gtest.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/Clock.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pemble/Shared/RUVO/Identity/IdentityManagerMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TrackingMock.hpp"
#include "Pemble/Shared/RUVO/Tracking/JsonUtil.hpp"
#include "Pemble/Shared/RUVO/Tracking/RuvoTrackingService.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingEventsHandler.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingTimeUtil.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "TestSupport/LoggedInPlayer.hpp"

using namespace Vesk::Pemble::Shared;
namespace Events = Pemble::Shared::RUVO::Events;

namespace {

// In seconds since the epoch. The expected texts below contain it as a literal, so a change here
// must be made there too.
constexpr std::int64_t Now = 1700000000;

// Gives the same moment as seconds, milliseconds or a date, so time stamps can be compared
// exactly. The weekend answer is a constant false and the time since startup a default value, so
// neither says anything about the real rules.
class FixedTimeProvider final : public ITimeProvider {
public:
    std::int64_t GetCurrentTimeInSeconds() const override { return Now; }
    std::int64_t GetCurrentTimeInMilliseconds() const override { return Now * 1000; }
    Runtime::DateTime GetCurrentDateTimeUtc() const override { return Runtime::DateTime::FromUnixTimeSeconds(Now); }
    Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& date) const override { return date.DayOfWeek(); }
    bool IsWeekend(Runtime::DayOfWeek) const override { return false; }
    Runtime::TimeSpan GetTimeSinceStartup() const override { return {}; }
};

// Keeps the JSON texts in the order they arrive, so the tests can check how many were sent as well
// as their wording.
class RecordingTrackingService final : public ITrackingService {
public:
    void TrackEvent(const std::string& json) override { events.push_back(json); }
    std::vector<std::string> events;
};

// An identity manager that is logged in with a fixed core user id.
class TrackingEventsHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override { Engine::Reset(); }

    // Called by each test because the identities differ: most use a logged-in player, one a mock
    // without a login. Constructing the handler is what subscribes it to the bus, so this has to
    // come before the first event is triggered.
    void MakeHandler(std::shared_ptr<IIdentityManager> identity) {
        handler = std::make_shared<TrackingEventsHandler>(events, tracking, std::move(identity),
                                                          std::make_shared<FixedTimeProvider>());
    }

    // The handler gets this same bus, so a test can publish on it and still inspect its
    // subscriptions after the handler has shut down.
    std::shared_ptr<Pemble::Shared::EventService> events = std::make_shared<Pemble::Shared::EventService>();
    std::shared_ptr<RecordingTrackingService> tracking = std::make_shared<RecordingTrackingService>();
    std::shared_ptr<TrackingEventsHandler> handler;
};

struct MappingCase {
    const char* name;
    // Takes the bus and hides the type of the record, so that records of different types fit into
    // one table.
    std::function<void(Pemble::Shared::IEventService&)> trigger;
    const char* expectedJson;
};

class TrackingEventsMapping : public TrackingEventsHandlerTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(TrackingEventsMapping, BuildsOneCatalogueEventPerRecord) {
    MakeHandler(std::make_shared<TestSupport::LoggedInPlayer>(4242, 1, "secret"));
    GetParam().trigger(*events);
    // Stops the test on any other count, which catches a record sent twice and protects the access
    // to the first element.
    ASSERT_EQ(tracking->events.size(), 1u);
    EXPECT_EQ(tracking->events[0], GetParam().expectedJson);
}

// In each text the params begin with 0, an empty string and the time stamp, and the record's own
// values follow. The fill list runs parallel to the params: its first two entries name coreUserId
// and installId, matching the 0 and the empty string, and the rest are null. GameStart, for
// example, has eight params and eight fill entries, so a value added to one list needs an entry in
// the other.
const MappingCase mappingCases[] = {
    {"GameStart",
     [](Pemble::Shared::IEventService& bus) { bus.Trigger(Events::GameStartEvent(3, 77, 42, 9, "x")); },
     R"({"ver":2,"id":2300006,"category":["Gameplay"],"params":[0,"",1700000000,3,77,42,9,"x"],)"
     R"("fill":["coreUserId","installId",null,null,null,null,null,null]})"},
    // numReshuffles (5) is not sent.
    {"GameEnd",
     [](Pemble::Shared::IEventService& bus) { bus.Trigger(Events::GameEndEvent(3, 77, 42, 9, 2, 5, 61, std::nullopt)); },
     R"({"ver":2,"id":2300007,"category":["Gameplay"],"params":[0,"",1700000000,3,77,42,9,2,61,null],)"
     R"("fill":["coreUserId","installId",null,null,null,null,null,null,null,null]})"},
    {"Generic",
     [](Pemble::Shared::IEventService& bus) {
         // Fifteen optional values follow the first three. Only the first, third and last are set,
         // so a value that slips by one place shows up, and the unset ones must be sent as null
         // and not left out.
         bus.Trigger(Events::GenericEvent("name", "trigger", "v1", "a1", std::nullopt, "a3", std::nullopt,
                                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          "a15"));
     },
     R"({"ver":2,"id":2300008,"category":["Gameplay"],"params":[0,"",1700000000,"name","trigger","v1",)"
     R"("a1",null,"a3",null,null,null,null,null,null,null,null,null,null,null,"a15"],)"
     R"("fill":["coreUserId","installId",null,null,null,null,null,null,null,null,null,null,null,null,null,)"
     R"(null,null,null,null,null,null]})"},
    // The source screen is sent empty whatever the record holds.
    {"GuiShow",
     [](Pemble::Shared::IEventService& bus) { bus.Trigger(Events::GuiShowEvent("Meta", "Splash", "det", "f1")); },
     R"({"ver":2,"id":2300009,"category":["Gameplay"],"params":[0,"",1700000000,"Meta","","f1","det"],)"
     R"("fill":["coreUserId","installId",null,null,null,null,null]})"},
    {"GuiInteraction",
     [](Pemble::Shared::IEventService& bus) {
         // The params do not follow the order of the arguments: "det" is passed third but sent
         // last, after the optional value. The funnel case below reorders as well, sending 40, 77,
         // 2 as 2, 40, 77.
         bus.Trigger(Events::GuiInteractionEvent("Survey", "okButton", "det", std::nullopt));
     },
     R"({"ver":2,"id":2300010,"category":["Device"],"params":[0,"",1700000000,"Survey","okButton",null,"det"],)"
     R"("fill":["coreUserId","installId",null,null,null,null,null]})"},
    // A funnel step keeps its own time stamp.
    {"Funnel",
     [](Pemble::Shared::IEventService& bus) { bus.Trigger(Events::FunnelEvent(123, "ftue", "step", 40, 77, 2, "e")); },
     R"({"ver":2,"id":2300003,"category":["Gameplay"],"params":[0,"",123,"ftue","step",2,40,77,"e"],)"
     R"("fill":["coreUserId","installId",null,null,null,null,null,null,null]})"},
};

// A new row in the table becomes a test of its own, named after the row, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Records, TrackingEventsMapping, ::testing::ValuesIn(mappingCases),
                         [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST_F(TrackingEventsHandlerTest, LivesChangeSendsTheFullItemTransaction) {
    MakeHandler(std::make_shared<TestSupport::LoggedInPlayer>(4242, 1, "secret"));
    events->Trigger(Events::LivesUpdatedEvent(-1, 4, 77, "level_3", "txn-1", "play"));
    ASSERT_EQ(tracking->events.size(), 1u);
    // Unlike the events in the table, this one carries the core user id, 4242, in its first param,
    // and its fill list is null throughout. The -1 and 4 come fifth and sixth, and "play", the
    // last argument, is sent ahead of "level_3", 77 and "txn-1". The application version is put in
    // at run time, so the test need not change with it.
    const std::string expected =
        R"({"ver":2,"id":10030007,"category":["Economy"],"params":[4242,0,305,null,-1,4,0,0,305,"play",null,null,)"
        R"("level_3",77,0,0,"txn-1",null,null,null,")" +
        Engine::Application::version() +
        R"(",null,null,0],"fill":[null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,)"
        R"(null,null,null,null,null,null,null,null,null]})";
    EXPECT_EQ(tracking->events[0], expected);
}

TEST_F(TrackingEventsHandlerTest, LivesChangeBeforeTheFirstLoginCarriesCoreUserIdZero) {
    // This identity has not logged in. The event must still be sent, with 0 as the id, and not be
    // held back or dropped.
    MakeHandler(std::make_shared<IdentityManagerMock>());
    events->Trigger(Events::LivesUpdatedEvent(1, 5, 0, std::nullopt, std::nullopt, std::nullopt));
    ASSERT_EQ(tracking->events.size(), 1u);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the text starts with this prefix.
    EXPECT_EQ(tracking->events[0].rfind(R"({"ver":2,"id":10030007,"category":["Economy"],"params":[0,0,305,)", 0), 0u);
}

TEST_F(TrackingEventsHandlerTest, HiddenScreensAreNotTracked) {
    MakeHandler(std::make_shared<TestSupport::LoggedInPlayer>(1, 1, "secret"));
    events->Trigger(Events::GuiHideEvent("Meta", "det"));
    EXPECT_TRUE(tracking->events.empty());
}

TEST_F(TrackingEventsHandlerTest, ShutdownRemovesEveryListener) {
    MakeHandler(std::make_shared<TestSupport::LoggedInPlayer>(1, 1, "secret"));
    handler->Shutdown();
    // Counting the subscribed types also catches a listener left behind for a record that this
    // test does not trigger.
    EXPECT_EQ(events->SubscribedTypeCount(), 0u);
    events->Trigger(Events::GameStartEvent(1, 2, 3, 4, std::nullopt));
    EXPECT_TRUE(tracking->events.empty());
}

// Takes the SDK's place beneath the tracking service: it reports a usable native instance and
// keeps what TrackEvent receives. The blocking variant discards its data, so an event sent that
// way would not appear in the list.
class RecordingTracking final : public ::Vesk::RUVO::Tracking::API::ITracking {
public:
    std::intptr_t NativeInstancePtr() const override { return 1; }
    bool IsNativeInstanceAvailable() const override { return true; }
    void Dispose() override {}
    void TrackEvent(const std::string& data) override { tracked.push_back(data); }
    void BlockingTrackEvent(const std::string&) override {}
    std::int64_t SubscribeEvent(std::int64_t, ::Vesk::RUVO::Tracking::Data::TrackingEventCallback,
                                std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
                                std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) override {
        return -1;
    }
    void CancelSubscription(std::int64_t) override {}
    std::vector<std::string> tracked;
};

TEST_F(TrackingEventsHandlerTest, TrackingServiceLogsTheEventWithTheCoreUserIdAndPassesItOn) {
    std::vector<std::string> lines;
    const Engine::Debug::MessageHandler capture = [&lines](const std::string& condition, const std::string&,
                                                           Engine::LogType) { lines.push_back(condition); };
    Engine::Debug::logMessageReceived.Add(capture);
    auto sdkTracking = std::make_shared<RecordingTracking>();
    RuvoTrackingService service(sdkTracking, std::make_shared<TestSupport::LoggedInPlayer>(99, 1, "secret"),
                                std::make_shared<FixedTimeProvider>());

    service.TrackEvent(R"({"ver":2})");

    // Taken off before the local vector is destroyed, because the handler writes to it by
    // reference.
    Engine::Debug::logMessageReceived.Remove(capture);
    // Comparing the whole list also proves that nothing else was logged during the call.
    EXPECT_EQ(lines, std::vector<std::string>{R"(Tracking: { coreuserid:99}, {"ver":2})"});
    // The user id goes into the log line only; the JSON reaches the SDK unchanged.
    EXPECT_EQ(sdkTracking->tracked, std::vector<std::string>{R"({"ver":2})"});
    // The injected clock serves the funnel ids.
    EXPECT_EQ(service.CreateFunnelId(), "1700000000");
}

TEST(TrackingTimeUtilTest, EpochTimeCutsFractionsOff) {
    auto clock = std::make_shared<Runtime::ManualClock>(
        Runtime::DateTime(1970, 1, 1, 0, 0, 1, 999, Runtime::DateTimeKind::Utc));
    // TrackingTimeUtil is given no clock and reads the shared one, so the manual clock has to be
    // installed before the times are asked for.
    Runtime::SetClock(clock);
    const TrackingTimeUtil time;
    EXPECT_EQ(time.GetCurrentTimeInSeconds(), 1);
    EXPECT_EQ(time.GetCurrentTimeInMilliseconds(), 1999);
    // A failed EXPECT does not leave the test, so this line still runs and later tests do not
    // inherit the manual clock.
    Runtime::ResetClockForTests();
}

TEST(TrackingTimeUtilTest, WeekendIsSaturdayAndSunday) {
    const TrackingTimeUtil time;
    EXPECT_FALSE(time.IsWeekend(Runtime::DayOfWeek::Friday));
    EXPECT_FALSE(time.IsWeekend(Runtime::DayOfWeek::Monday));
    EXPECT_TRUE(time.IsWeekend(Runtime::DayOfWeek::Saturday));
    EXPECT_TRUE(time.IsWeekend(Runtime::DayOfWeek::Sunday));
}

TEST(ShellJsonUtilTest, WritesTheTrackingEventFormat) {
    using Vesk::Tracking::EventValues;
    EXPECT_EQ(JsonUtil::CreateEventJson(7, EventValues{3.0, 1e20, std::string("caf\xC3\xA9")},
                                        EventValues{nullptr, nullptr, nullptr}, EventValues{"Gameplay"}),
              R"({"ver":2,"id":7,"category":["Gameplay"],"params":[3.0,1E+20,"caf\u00E9"],"fill":[null,null,null]})");
    // The optional last argument adds a debugGroup member between category and params; without it,
    // as above, the member is absent. Empty lists are written as [] and not left out.
    EXPECT_EQ(JsonUtil::CreateEventJson(7, EventValues{}, EventValues{}, EventValues{}, "g\"1"),
              R"({"ver":2,"id":7,"category":[],"debugGroup":"g"1","params":[],"fill":[]})");
}

}  // namespace
