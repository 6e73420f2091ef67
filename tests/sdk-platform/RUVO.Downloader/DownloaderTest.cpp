/*
 * Downloads files through the downloader and HTTP wrappers from servers on the local machine and
 * checks the results, the files left in the cache folder and the arguments passed on to the native
 * library. The tests call the native function table directly, give it a callback that fills an
 * Outcome, and call Drain before reading it. With a limit of one download at a time, a stuck
 * download would hold up the next, which the last two tests use to prove that dead or slow servers
 * are given up.
 */
#include <gmock/gmock.h>
#include "ruvo_downloader.h"
#include "ruvo_http.h"

#include <unistd.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Downloader/API/Downloader.hpp>
#include <Vesk/RUVO/Http/API/Http.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "LoopbackHttpServer.hpp"
#include "ScriptedServer.hpp"

namespace {

using namespace Vesk::RUVO::Downloader;

// Keeps a null path as nullopt, so it can be told apart from an empty one.
struct Outcome {
    std::int64_t id = 0;
    std::int32_t result = -1;
    std::optional<std::string> path;
};

// Copies the path into a string of its own, so the Outcome does not depend on the callback's
// pointer. The Outcome behind userData must live until the download has ended.
void Record(const int64_t id, const int32_t result, const char* path, void* userData) {
    *static_cast<Outcome*>(userData) = Outcome{id, result, path != nullptr ? std::optional<std::string>(path) : std::nullopt};
}

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(cache); }
    // Takes things down from user to used: the downloader was given the HTTP and root modules, and
    // the server stops only once its clients are gone. The removal starts at the parent folder,
    // which carries the process id.
    void TearDown() override {
        downloader.Dispose();
        http.Dispose();
        root.Dispose();
        server.Stop();
        std::filesystem::remove_all(cache.parent_path());
    }
    const DownloaderModule* Instance() const { return reinterpret_cast<const DownloaderModule*>(downloader.NativeInstancePtr()); }
    // Waits for the queued downloads to end; until then an Outcome may still be written by its
    // callback.
    void Drain() const {
        library.Get<void (*)(const DownloaderModule*)>("ruvo_downloader_standin_drain")(Instance());
    }

    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path cache =
        std::filesystem::path(::testing::TempDir()) / ("ruvo_downloader_" + std::to_string(::getpid())) / "cache";
    TestHttp::LoopbackHttpServer server{50};
    TestSupport::StandinLibrary library{"libruvo-downloader"};
    Vesk::RUVO::RootDirProvider::API::RootDirProvider root{nullptr, cache.string(), "", "", "", ""};
    Vesk::RUVO::Http::API::Http http{nullptr, nullptr, nullptr, Vesk::RUVO::Http::Data::HttpConstants::HttpDefaultConfig()};
    // Declared before the downloader, whose constructor takes its address.
    const Data::DownloaderConfig config{1};
    API::Downloader downloader{nullptr, &root, nullptr, nullptr, nullptr, &http, nullptr, &config};
};

TEST_F(DownloaderTest, TheConfigArrivesAsTwoBytesAndNullDependenciesAsZero) {
    EXPECT_EQ(library.Get<Marshaling_C_API_DownloaderConfig (*)(const DownloaderModule*)>("ruvo_downloader_standin_config")(Instance())
                  .maxConcurrentDownloads,
              1);
    // The default is 4, so the 1 read above must come from the config that was passed in.
    EXPECT_EQ(Data::DownloaderConstants::DownloaderDefaultConfig().MaxConcurrentDownloads, 4);
    const auto dependency = library.Get<void* (*)(const DownloaderModule*, int32_t)>("ruvo_downloader_standin_dependency");
    // The index is the argument's position in the constructor: 0 was null, 1 is the root provider
    // and 5 the HTTP module.
    EXPECT_EQ(dependency(Instance(), 0), nullptr);
    EXPECT_EQ(dependency(Instance(), 1), reinterpret_cast<void*>(root.NativeInstancePtr()));
    EXPECT_EQ(dependency(Instance(), 5), reinterpret_cast<void*>(http.NativeInstancePtr()));
    EXPECT_THROW(API::Downloader(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                 Runtime::NullReferenceException);
}

TEST_F(DownloaderTest, ADownloadLandsWholeInTheCacheFolder) {
    const auto* const block = Instance();
    Outcome outcome;
    const std::int64_t id = block->api.download(block->state, server.Url("/bytes/70000").c_str(), "file.bin", &Record, &outcome);
    EXPECT_GT(id, 0);
    Drain();
    // The callback must report the same id that the call returned, since that is how a caller
    // matches the two.
    EXPECT_EQ(outcome.id, id);
    EXPECT_EQ(outcome.result, RUVO_RESULT_OK);
    EXPECT_EQ(outcome.path, std::optional<std::string>((cache / "file.bin").string()));
    EXPECT_EQ(std::filesystem::file_size(cache / "file.bin"), 70000u);
    // The ".part" name belongs to a download in progress and must be gone once the file is
    // complete.
    EXPECT_FALSE(std::filesystem::exists(cache / "file.bin.part"));
}

TEST_F(DownloaderTest, AFailedDownloadLeavesNoFileAndUnsafeNamesAreRefused) {
    const auto* const block = Instance();
    Outcome outcome;
    block->api.download(block->state, server.Url("/nothing").c_str(), "missing.bin", &Record, &outcome);
    Drain();
    EXPECT_EQ(outcome.result, RUVO_RESULT_ERROR);
    // An empty folder rules out both the final file and a leftover ".part" file.
    EXPECT_TRUE(std::filesystem::is_empty(cache));
    // Names with a separator, the parent folder and the empty name do not name a file directly in
    // the cache. They are refused at once with -1, so no Drain is needed.
    for (const char* name : {"../escape", "a/b", "", ".."}) {
        EXPECT_EQ(block->api.download(block->state, server.Url("/bytes/1").c_str(), name, &Record, &outcome), -1) << name;
    }
}

// The downloader runs one download at a time: a server that accepts and never answers must
// still end its download (the HTTP module's low-speed limit trips before the downloader's
// own deadline), and the next download must go through.
TEST_F(DownloaderTest, AStalledServerEndsItsDownloadAndTheNextOneGoesThrough) {
    // The server's thread says, once, whether the client gave up first; the test waits for it.
    std::promise<bool> clientGaveUp;
    std::future<bool> serverSaw = clientGaveUp.get_future();
    // A promise can be set only once, so this handler is meant for a single connection; a second
    // set_value would throw.
    TestHttp::ScriptedServer stalled([&clientGaveUp](TestHttp::ScriptedServer::Connection& connection) {
        clientGaveUp.set_value(connection.WaitForClientToClose(std::chrono::milliseconds(20000)));
    });
    TestSupport::StandinLibrary httpLibrary{"libruvo-http"};
    // Set on this test's HTTP module before the first download is queued, so the limits already
    // apply to it.
    httpLibrary.Get<void (*)(HttpModule*, RuvoHttpStandinLimits)>("ruvo_http_standin_set_limits")(
        reinterpret_cast<HttpModule*>(http.NativeInstancePtr()), RuvoHttpStandinLimits{2000, 64, 1});
    const auto* const block = Instance();
    Outcome first;
    Outcome second;
    block->api.download(block->state, stalled.Url("/stall").c_str(), "stalled.bin", &Record, &first);
    // Queued behind the stalled download, and with one slot it can start only after that one has
    // ended.
    block->api.download(block->state, server.Url("/bytes/100").c_str(), "next.bin", &Record, &second);
    Drain();
    EXPECT_EQ(first.result, RUVO_RESULT_ERROR);
    // The 30 s exceed the server's own 20 s wait, so a server that was reached has answered by
    // then. Without this check, get() would block forever if no request ever arrived.
    ASSERT_EQ(serverSaw.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the server never saw the request";
    EXPECT_TRUE(serverSaw.get()) << "the stalled download ended only when the server gave up";
    EXPECT_FALSE(std::filesystem::exists(cache / "stalled.bin"));
    EXPECT_EQ(second.result, RUVO_RESULT_OK);
    EXPECT_EQ(std::filesystem::file_size(cache / "next.bin"), 100u);
    stalled.Stop();
}

// A server that sends its headers and then 5 bytes a second never stalls outright, so
// only the downloader's low-speed floor ends it (within its 10 s window, long before the
// deadline); the next download then goes through.
TEST_F(DownloaderTest, ATricklingServerEndsItsDownloadAndTheNextOneGoesThrough) {
    std::promise<bool> clientGaveUp;  // true: the client closed; false: the server ran out first
    TestHttp::ScriptedServer trickling([&clientGaveUp](TestHttp::ScriptedServer::Connection& connection) {
        // Promises 1000 bytes while the loop sends 150 at most, so the download can never complete
        // normally.
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        bool closed = false;
        for (int sent = 0; sent < 150 && !closed; ++sent) {  // 30 s at most
            // A failed send already means that the client is gone, and the wait is then skipped.
            // Otherwise the wait also sets the pace of one byte per 200 ms.
            closed = !connection.Send("x") || connection.WaitForClientToClose(std::chrono::milliseconds(200));
        }
        clientGaveUp.set_value(closed);
    });
    const auto* const block = Instance();
    Outcome first;
    Outcome second;
    block->api.download(block->state, trickling.Url("/trickle").c_str(), "trickled.bin", &Record, &first);
    block->api.download(block->state, server.Url("/bytes/100").c_str(), "next.bin", &Record, &second);
    Drain();
    EXPECT_EQ(first.result, RUVO_RESULT_ERROR);
    // A failed download reports no path, so a caller cannot mistake a partial file for a result.
    EXPECT_FALSE(first.path);
    // Blocks until the server's thread has left its loop, which the limit of 150 rounds guarantees
    // once a client has connected.
    EXPECT_TRUE(clientGaveUp.get_future().get()) << "the trickling download ended only when the server gave up";
    EXPECT_FALSE(std::filesystem::exists(cache / "trickled.bin"));
    EXPECT_FALSE(std::filesystem::exists(cache / "trickled.bin.part"));
    EXPECT_EQ(second.result, RUVO_RESULT_OK);
    EXPECT_EQ(std::filesystem::file_size(cache / "next.bin"), 100u);
    // Stops the server while the promise its handler refers to still exists.
    trickling.Stop();
}

}  // namespace
