/*
 * Tests the tracking module from the C++ call down to the native library and its session file. The
 * fixture's helpers read back the text as received, the text as sent and the number of events, and
 * can make the library announce an event to subscribers. On sending, placeholders named by the
 * event's "fill" list are replaced with values from the providers tracking was given, while the
 * received text is kept unchanged. Providers are made before the tracking module that uses them
 * and disposed after it, and files are read once the module writing them is disposed.
 */
#include <gmock/gmock.h>
#include "ruvo_tracking_id_provider.h"
#include <unistd.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/CuidProvider/API/CuidProvider.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>
#include <Vesk/RUVO/Tracking/API/Tracking.hpp>
#include <Vesk/RUVO/TrackingIdProvider/API/TrackingIdProvider.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::Tracking::API::Tracking;

class TrackingTest : public ::testing::Test {
protected:
    TestSupport::StandinLibrary library{"libruvo-tracking"};

    static std::unique_ptr<Tracking> Make(const Vesk::RUVO::ModuleApiBase::IRuvoModule* rootDir = nullptr) {
        return std::make_unique<Tracking>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, rootDir, nullptr);
    }
    const TrackingModule* Block(const Tracking& module) const {
        return reinterpret_cast<const TrackingModule*>(module.NativeInstancePtr());
    }
    std::string Received(const Tracking& module, const int32_t index) const {
        uint64_t size = 0;
        const char* text = library.Get<const char* (*)(const TrackingModule*, int32_t, uint64_t*)>(
            "ruvo_tracking_standin_event")(Block(module), index, &size);
        return text != nullptr ? std::string(text, size) : std::string("<none>");
    }
    // The text after filling, under the same index as the received one.
    std::string Sent(const Tracking& module, const int32_t index) const {
        uint64_t size = 0;
        const char* text = library.Get<const char* (*)(const TrackingModule*, int32_t, uint64_t*)>(
            "ruvo_tracking_standin_sent_event")(Block(module), index, &size);
        return text != nullptr ? std::string(text, size) : std::string("<none>");
    }
    int32_t Count(const Tracking& module) const {
        return library.Get<int32_t (*)(const TrackingModule*)>("ruvo_tracking_standin_event_count")(Block(module));
    }
    // Makes the library report to subscribers directly, without an event being tracked, so the
    // text need not carry the id.
    void Announce(const Tracking& module, int64_t id, const char* text) const {
        library.Get<void (*)(const TrackingModule*, int64_t, const char*)>("ruvo_tracking_standin_announce")(
            Block(module), id, text);
    }
};

// The module checks nothing: an event text, an empty text, a text that is no event and
// bytes beyond ASCII all reach the library exactly as written.
class TrackEventBytes : public TrackingTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TrackEventBytes, ReachTheLibraryByteForByte) {
    auto module = Make();
    module->TrackEvent(GetParam());
    // Both entry points add to the same list, in call order: the plain event is index 0 and the
    // blocking one index 1.
    module->BlockingTrackEvent(GetParam());
    // A fatal check, since the reads below need both entries.
    ASSERT_EQ(Count(*module), 2);
    EXPECT_EQ(Received(*module, 0), GetParam());
    EXPECT_EQ(Received(*module, 1), GetParam());
    EXPECT_EQ(library.Get<int32_t (*)(const TrackingModule*, int32_t)>("ruvo_tracking_standin_event_was_blocking")(
                  Block(*module), 1),
              1);
    module->Dispose();
}

// The last text mixes two- and three-byte UTF-8, two control characters, and a backslash followed
// by the letter n, which must not turn into a line break.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrackEventBytes,
    ::testing::Values(
        std::string(R"({"ver":2,"id":2300003,"category":"game","params":{"level":7,"name":"a \"b\""},"fill":["user_id"]})"),
        std::string(""), std::string("not an event {"), std::string("caf\xc3\xa9 \xe2\x82\xac \x7f\x01 \\n")));

// A player's session can be read back: one JSON line per event, in order, under the
// SDK's non-synced folder.
TEST_F(TrackingTest, EventsAreWrittenAsJsonLinesUnderTheNonSyncedFolderOneSessionAFile) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("tracking-" + std::to_string(getpid()));
    // Files left by an earlier run would count as an earlier session and upset the rotation
    // checked below.
    std::filesystem::remove_all(root);
    for (const char* folder : {"cache", "synced", "nonSynced", "shared"}) {
        std::filesystem::create_directories(root / folder);
    }
    // The folders are given as cache, synced, non-synced, the root itself and shared. The third
    // decides where the session file goes.
    Vesk::RUVO::RootDirProvider::API::RootDirProvider rootDir(nullptr, (root / "cache").string(),
                                                              (root / "synced").string(), (root / "nonSynced").string(),
                                                              root.string(), (root / "shared").string());
    auto module = Make(&rootDir);
    // The second text has a real line break: it must be escaped in the file, or one event would
    // take two lines and the parser below would fail. The empty text must still get a line of its
    // own.
    const std::vector<std::string> texts = {R"({"ver":2,"id":1})", "line\nbreak", ""};
    module->TrackEvent(texts[0]);
    module->TrackEvent(texts[1]);
    module->BlockingTrackEvent(texts[2]);
    // Ends the session, so that the file is complete before it is read.
    module->Dispose();

    // Turns each line into its kind and event joined by a colon, such as "blocking:" for the empty
    // text, so one comparison covers kind, text and order. A line that is not complete JSON
    // throws.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            lines.push_back(json.at("kind").get<std::string>() + ":" + json.at("event").get<std::string>());
        }
        return lines;
    };
    const std::vector<std::string> first = {"track:" + texts[0], "track:" + texts[1], "blocking:" + texts[2]};
    EXPECT_EQ(read(root / "nonSynced" / "tracking_events.jsonl"), first);

    // The next session starts its own file; the one before is kept, older ones go.
    for (const std::string& text : {std::string("second"), std::string("third")}) {
        // A session begins with a new module. "second" moves the first file to the previous name;
        // "third" then moves the file of "second" there, replacing the first, so two files remain.
        auto next = Make(&rootDir);
        next->TrackEvent(text);
        next->Dispose();
    }
    EXPECT_THAT(read(root / "nonSynced" / "tracking_events.jsonl"), ::testing::ElementsAre("track:third"));
    EXPECT_THAT(read(root / "nonSynced" / "tracking_events.previous.jsonl"), ::testing::ElementsAre("track:second"));
    rootDir.Dispose();
    std::filesystem::remove_all(root);
}

TEST_F(TrackingTest, ASubscriberHearsItsEventUntilItsHandlerIsDisposed) {
    auto module = Make();
    std::vector<std::pair<int64_t, std::string>> heard;
    std::shared_ptr<NativeAllocationsHandler> handler;
    // The event id says what to listen for, and the returned id names the subscription. The
    // handler is filled in by the call and controls whether the lambda can still be reached.
    const int64_t id = module->SubscribeEvent(
        2300003, [&heard](int64_t eventId, const std::string& text) { heard.emplace_back(eventId, text); }, handler);
    EXPECT_NE(id, Vesk::RUVO::Tracking::Data::RUVO_TRACKING_SUBSCRIPTION_ID_INVALID);
    module->TrackEvent(R"({"ver":2,"id":2300003})");
    // Differs in its id alone and is not heard: the library takes the id from the event's text and
    // matches it with the subscription.
    module->TrackEvent(R"({"ver":2,"id":2300004})");
    handler->Dispose();
    // The library still reports; the recipe's lookup drops the answer.
    Announce(*module, 2300003, "late");
    // One entry out of three reports: the other id was not subscribed to, and "late" came after
    // the handler was disposed.
    EXPECT_THAT(heard, ::testing::ElementsAre(std::make_pair(int64_t{2300003}, std::string(R"({"ver":2,"id":2300003})"))));
    module->CancelSubscription(id);
    module->Dispose();
}

TEST_F(TrackingTest, ASubscriberThatThrowsReachesTheExitHookWithTheEntryName) {
    std::vector<std::string> names;
    // The hook is static and refers to names, so it is cleared further down, before the vector
    // goes.
    Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&names](std::exception_ptr, const std::string& name) { names.push_back(name); });
    auto module = Make();
    std::shared_ptr<NativeAllocationsHandler> handler;
    module->SubscribeEvent(5, [](int64_t, const std::string&) { throw std::runtime_error("boom"); }, handler);
    // Announced directly because "x" holds no id from which the library could find subscription 5.
    // The call returns normally although the subscriber throws.
    Announce(*module, 5, "x");
    // A non-fatal check, so the hook is still cleared below when it fails.
    EXPECT_THAT(names, ::testing::ElementsAre("Tracking.RuvoTrackingApiSubscribeEventCallback"));
    Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    handler->Dispose();
    module->Dispose();
}

TEST_F(TrackingTest, NoInstanceThrowsTheModulesText) {
    library.Get<void (*)()>("ruvo_tracking_standin_fail_next_instantiate")();
    try {
        Make();
        // Reached only if the constructor returned. FAIL records the failure and leaves the test;
        // by default it throws nothing that the handler below could catch.
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Tracking Module.");
    }
    // Opened just for this half of the test, because the failure is set in each library
    // separately.
    TestSupport::StandinLibrary ids("libruvo-tracking-id-provider");
    ids.Get<void (*)()>("ruvo_tracking_id_provider_standin_fail_next_instantiate")();
    try {
        Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider provider(nullptr, nullptr, 7);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate TrackingIdProvider Module.");
    }
}

TEST_F(TrackingTest, TheTrackingIdProvidersInstanceIsWhatTrackingIsGiven) {
    TestSupport::StandinLibrary ids("libruvo-tracking-id-provider");
    Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider provider(nullptr, nullptr, 1234);
    // The block is dereferenced two lines below, so a null instance must end the test here.
    ASSERT_NE(provider.NativeInstancePtr(), 0);
    const auto* block = reinterpret_cast<const TrackingIdProviderModule*>(provider.NativeInstancePtr());
    // Calls through the function table inside the provider's own block, handing back its state.
    // This is the path native code can use once it holds the instance pointer.
    EXPECT_EQ(block->api.get_vesk_app_id(block->state), 1234);
    auto module = std::make_unique<Tracking>(nullptr, nullptr, nullptr, &provider, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The provider is the fourth constructor argument, so index 3. The pointer must be the very
    // same, not a copy of the block.
    EXPECT_EQ(library.Get<void* (*)(const TrackingModule*, int32_t)>("ruvo_tracking_standin_dependency")(Block(*module), 3),
              reinterpret_cast<void*>(provider.NativeInstancePtr()));
    module->Dispose();
    provider.Dispose();
}

// Sending fills the parameters "fill" names from the providers tracking was given, at the
// moment of sending; the text as received stays as it came.
class TrackingFillTest : public TrackingTest {
protected:
    // Members are constructed in this order and destroyed in reverse, so both libraries are there
    // before their modules are made and outlast them. Keep the libraries first.
    TestSupport::StandinLibrary cuidLibrary{"libruvo-cuid-provider"};
    TestSupport::StandinLibrary idsLibrary{"libruvo-tracking-id-provider"};
    Vesk::RUVO::CuidProvider::API::CuidProvider cuid{nullptr};
    Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider ids{nullptr, nullptr, 7};

    // The two providers sit at indexes 0 and 3, where tracking looks for the user id and the
    // install id.
    std::unique_ptr<Tracking> MakeWithProviders() {
        return std::make_unique<Tracking>(&cuid, nullptr, nullptr, &ids, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // Asks the provider itself, because the id is not a value the test can know beforehand. The
    // result is copied into a string.
    std::string InstallId() const {
        const auto* block = reinterpret_cast<const TrackingIdProviderModule*>(ids.NativeInstancePtr());
        return block->api.get_install_id(block->state);
    }
    void TearDown() override {
        // Runs after the test body, which has disposed its tracking module by then, so no module
        // still uses these instances.
        ids.Dispose();
        cuid.Dispose();
    }
};

TEST_F(TrackingFillTest, BothIdsAreFilledWhereFillNamesThemAndNowhereElse) {
    auto module = MakeWithProviders();
    // An empty id would look just like the placeholder "", and the checks below could pass without
    // anything being filled.
    ASSERT_FALSE(InstallId().empty());
    // The lists are matched by position: the first entry of "fill" puts the user id over 0, the
    // second puts the install id over "", and null leaves its parameter alone. The fourth
    // parameter is the word coreUserId as plain data and must stay.
    const std::string event =
        R"({"ver":2,"id":2300006,"category":["Gameplay"],"params":[0,"",1700000000,"coreUserId"],)"
        R"("fill":["coreUserId","installId",null,null]})";
    cuid.Set(-42);
    module->TrackEvent(event);
    // 2^53 + 1, which a double cannot hold: passed through one it would end in 992. Changing the
    // id between two sends also shows that it is read at each send and not kept from the first.
    cuid.Set(9007199254740993);
    module->BlockingTrackEvent(event);
    ASSERT_EQ(Count(*module), 2);
    EXPECT_EQ(Received(*module, 0), event);
    EXPECT_EQ(Received(*module, 1), event);
    const std::string head = R"({"ver":2,"id":2300006,"category":["Gameplay"],"params":[)";
    const std::string tail = R"(,1700000000,"coreUserId"],"fill":["coreUserId","installId",null,null]})";
    // The first parameter becomes the bare number -42 and the second a quoted text. Everything
    // around them is compared byte for byte, so writing the JSON anew with other spacing or key
    // order would fail.
    EXPECT_EQ(Sent(*module, 0), head + "-42,\"" + InstallId() + "\"" + tail);
    EXPECT_EQ(Sent(*module, 1), head + "9007199254740993,\"" + InstallId() + "\"" + tail);
    module->Dispose();
}

// Texts with nothing to fill, or that are no well-formed event, are sent exactly as they came
// (and never read past their end).
class UnresolvedEvents : public TrackingFillTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnresolvedEvents, AreSentAsTheyCame) {
    // A user id that differs from the placeholder 0, so that a wrong replacement would show in the
    // sent text.
    cuid.Set(5);
    auto module = MakeWithProviders();
    module->TrackEvent(GetParam());
    ASSERT_EQ(Count(*module), 1);
    EXPECT_EQ(Received(*module, 0), GetParam());
    EXPECT_EQ(Sent(*module, 0), GetParam());
    module->Dispose();
}

// The cases in order: nothing named, more names than parameters, a missing closing brace, an end
// after a comma, parameters as an object, an unknown name, no parameters, an array at the top, no
// braces at all, an empty text, and a stray byte after a complete event. The second shows that a
// length mismatch stops all filling, even for names that have a parameter.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnresolvedEvents,
    ::testing::Values(std::string(R"({"ver":2,"id":354403,"params":[0,"",1.5],"fill":[null,null,null]})"),
                      std::string(R"({"ver":2,"id":1,"params":[0,""],"fill":["coreUserId","installId",null]})"),
                      std::string(R"({"ver":2,"id":1,"params":[0,""],"fill":["coreUserId","installId"])"),
                      std::string(R"({"ver":2,"id":1,"params":[0],"fill":["coreUserId"],)"),
                      std::string(R"({"ver":2,"id":1,"params":{"a":0},"fill":["coreUserId"]})"),
                      std::string(R"({"ver":2,"id":1,"params":[0],"fill":["somethingElse"]})"),
                      std::string(R"({"ver":2,"id":1,"fill":["coreUserId"]})"),
                      std::string(R"([0,"fill"])"), std::string("\"params\":[0],\"fill\":[\"coreUserId\""),
                      std::string(""), std::string("{\"params\":[0],\"fill\":[\"coreUserId\"]}\x01")));

// Without providers the placeholders stay: nothing is invented.
TEST_F(TrackingFillTest, WithoutProvidersThePlaceholdersStay) {
    // The fixture's providers exist, but this module is not given them, so it has no source for
    // either value.
    auto module = Make();
    const std::string event = R"({"ver":2,"id":1,"params":[0,""],"fill":["coreUserId","installId"]})";
    module->TrackEvent(event);
    EXPECT_EQ(Sent(*module, 0), event);
    module->Dispose();
}

// The JSON line carries the event as received and as sent.
TEST_F(TrackingFillTest, TheJsonLineCarriesTheSentEventBesideTheReceivedOne) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("tracking-fill-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    // Just the non-synced folder is created, since the session file is the one thing read here.
    std::filesystem::create_directories(root / "nonSynced");
    Vesk::RUVO::RootDirProvider::API::RootDirProvider rootDir(nullptr, (root / "cache").string(),
                                                              (root / "synced").string(), (root / "nonSynced").string(),
                                                              root.string(), (root / "shared").string());
    // Combines both providers with the root folder, so that filling and writing happen for the
    // same event.
    auto module = std::make_unique<Tracking>(&cuid, nullptr, nullptr, &ids, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, &rootDir, nullptr);
    cuid.Set(77);
    const std::string event = R"({"ver":2,"id":3,"params":[0,""],"fill":["coreUserId","installId"]})";
    module->TrackEvent(event);
    module->Dispose();
    std::ifstream in(root / "nonSynced" / "tracking_events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json.at("event").get<std::string>(), event);
    // "sent" is a string that itself holds JSON, so it takes a second parse. Comparing parsed
    // values is enough here, as the exact bytes are checked in the test for both ids.
    const auto sent = nlohmann::json::parse(json.at("sent").get<std::string>());
    // The user id is expected as the number 77; as the text "77" it would not compare equal.
    EXPECT_EQ(sent.at("params"), nlohmann::json::array({77, InstallId()}));
    // Filling leaves the list of names in place, so a reader of the file can still tell which
    // parameters were filled in.
    EXPECT_EQ(sent.at("fill"), nlohmann::json::parse(event).at("fill"));
    rootDir.Dispose();
    std::filesystem::remove_all(root);
}

}  // namespace
