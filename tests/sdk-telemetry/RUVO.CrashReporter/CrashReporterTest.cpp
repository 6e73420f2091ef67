#include <gmock/gmock.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/CrashReporter/API/CrashReporter.hpp>
#include <Vesk/RUVO/Http/API/Http.hpp>
#include <Vesk/RUVO/JsonRpc/API/JsonRpc.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <regex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Vesk::RUVO::CrashReporter::API::CrashReporter;
using Vesk::RUVO::CrashReporter::Data::CrashAnalyticsCrashInfoIdentifier;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;

// One HTTP exchange on 127.0.0.1, port 0: reads a request and answers with `status`.
class LoopbackServer {
public:
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back for
    // Url. Listening starts before the constructor returns, so a client that connects before the
    // thread reaches accept waits in the queue instead of being refused.
    explicit LoopbackServer(int status) : status_(status) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // Started in the body, when all members are initialized: Serve appends to request_, which
        // is declared after thread_.
        thread_ = std::thread([this] { Serve(); });
    }
    // On Linux, shutting down the listening socket makes a blocked accept fail, so the join below
    // cannot hang when no client ever connected. The join is required because destroying a
    // std::thread that is still joinable ends the process.
    ~LoopbackServer() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/crash"; }
    // Joins the server; the request it read.
    std::string Request() {
        // The join also makes the thread's writes to request_ visible here without a lock. It
        // blocks until the exchange is over, and a second call skips it and returns the same text.
        if (thread_.joinable()) {
            thread_.join();
        }
        return request_;
    }

private:
    // Handles a single connection: collects the request until it is complete, then sends one
    // answer and closes.
    void Serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char buffer[4096];
        // Stays npos until the end of the headers has been seen; after that it holds the total
        // size of the request in bytes.
        std::size_t expected = std::string::npos;
        while (true) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            // A closed connection or a receive error ends the reading; whatever has arrived is
            // still answered.
            if (got <= 0) {
                break;
            }
            request_.append(buffer, static_cast<std::size_t>(got));
            const std::size_t end = request_.find("\r\n\r\n");
            if (end != std::string::npos && expected == std::string::npos) {
                const std::size_t at = request_.find("Content-Length: ");
                // The 4 covers the blank-line separator and the 16 is the length of
                // "Content-Length: ". With the headers ending at offset 120 and a length of 50,
                // the total is 120 + 4 + 50 = 174. Without that header the request is taken to
                // have no body.
                expected = end + 4 + (at != std::string::npos ? std::stoul(request_.substr(at + 16)) : 0);
            }
            if (expected != std::string::npos && request_.size() >= expected) {
                break;
            }
        }
        // A JSON-RPC answer to the call's id.
        std::smatch id;
        // The match results keep iterators into the searched string, so it has to be a named
        // object that outlives their use.
        const std::string requestText = request_;
        // A request containing "id":12 gives 12; one without a numeric id falls back to 0.
        const std::string idText =
            std::regex_search(requestText, id, std::regex("\"id\":([0-9]+)")) ? id[1].str() : std::string("0");
        // The body reports success whatever the status is, so the HTTP status alone separates an
        // accepted report from a refused one.
        const std::string body = "{\"jsonrpc\":\"2.0\",\"id\":" + idText + ",\"result\":\"stored\"}";
        const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n" +
                                   "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(client, answer.data(), answer.size(), 0);
        close(client);
    }

    int status_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string request_;
};

// The JSON-RPC client a send goes through, over the HTTP module.
struct JsonRpcOverHttp {
    JsonRpcOverHttp() = default;
    // The client was given the address of http, so it is disposed first.
    ~JsonRpcOverHttp() {
        client.Dispose();
        http.Dispose();
    }
    // Must stay declared before client: members are initialized in declaration order, and the
    // client's initializer takes this one's address.
    Vesk::RUVO::Http::API::Http http{nullptr, nullptr, nullptr, Vesk::RUVO::Http::Data::HttpConstants::HttpDefaultConfig()};
    // With compression off the posted body stays plain JSON, which Serve can search for the id and
    // the test can parse.
    Vesk::RUVO::JsonRpc::API::JsonRpc client{
        nullptr, nullptr, nullptr, &http, nullptr, nullptr,
        Vesk::RUVO::JsonRpc::Data::JsonRpcConfig{3, 131072,
                                                 Vesk::RUVO::JsonRpc::Data::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_OFF,
                                                 5000, Vesk::RUVO::JsonRpc::Data::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_STRICT}};
};

class CrashReporterTest : public ::testing::Test {
protected:
    TestSupport::StandinLibrary library{"libruvo-crash-reporter"};

    // The controls belong to the library and not to the fixture, so a value left behind could leak
    // into a later test. Null clears the endpoint, and -1 lies outside the byte range 0 to 255, so
    // it stands for no forced byte.
    void TearDown() override {
        library.Get<void (*)(const char*)>("ruvo_crash_reporter_standin_set_endpoint")(nullptr);
        library.Get<void (*)(int32_t)>("ruvo_crash_reporter_standin_set_send_result_byte")(-1);
        library.Get<void (*)(int32_t)>("ruvo_crash_reporter_standin_set_last_session_crash_byte")(-1);
    }
    // Only the root directory and JSON-RPC dependencies can be supplied; the rest are null. The
    // tests dispose the module themselves.
    static std::unique_ptr<CrashReporter> Make(const Vesk::RUVO::ModuleApiBase::IRuvoModule* rootDir = nullptr,
                                               const Vesk::RUVO::ModuleApiBase::IRuvoModule* jsonRpc = nullptr) {
        return std::make_unique<CrashReporter>(nullptr, nullptr, nullptr, jsonRpc, nullptr, nullptr, nullptr, rootDir,
                                               nullptr, nullptr, nullptr);
    }
    const CrashReporterModule* Block(const CrashReporter& module) const {
        return reinterpret_cast<const CrashReporterModule*>(module.NativeInstancePtr());
    }
    // Needs the native block, so it has to be called before the module is disposed.
    void Drain(const CrashReporter& module) const {
        library.Get<void (*)(const CrashReporterModule*)>("ruvo_crash_reporter_standin_drain")(Block(module));
    }
};

// The callback hears the library's byte as bool: 0 is false, any other byte true.
class SendResultBytes : public CrashReporterTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(SendResultBytes, ReachTheCallbackAsBool) {
    library.Get<void (*)(int32_t)>("ruvo_crash_reporter_standin_set_send_result_byte")(GetParam().first);
    auto module = Make();
    std::vector<bool> outcomes;
    std::shared_ptr<NativeAllocationsHandler> handler;
    // The handler comes back through the last argument. It is disposed only after Drain, so the
    // callback and the vector it captures by reference are still there when the library calls.
    module->SendCrashData([&outcomes](bool success) { outcomes.push_back(success); }, handler);
    Drain(*module);
    EXPECT_THAT(outcomes, ::testing::ElementsAre(GetParam().second));
    handler->Dispose();
    module->Dispose();
}

// Here the byte is the library's direct return value and not a callback argument, so no send and
// no drain are needed.
TEST_P(SendResultBytes, DidLastSessionCrashReadsTheByteTheSameWay) {
    library.Get<void (*)(int32_t)>("ruvo_crash_reporter_standin_set_last_session_crash_byte")(GetParam().first);
    auto module = Make();
    EXPECT_EQ(module->DidLastSessionCrash(), GetParam().second);
    module->Dispose();
}

// The values 2 and 255 catch a conversion that merely compares with 1. 255 would also be -1 as a
// signed byte and still has to count as true.
INSTANTIATE_TEST_SUITE_P(Bytes, SendResultBytes,
                         ::testing::Values(std::make_pair(0, false), std::make_pair(1, true), std::make_pair(2, true),
                                           std::make_pair(255, true)));

TEST_F(CrashReporterTest, TheAssembledReportIsPostedToTheEndpointAndTheCallbackHearsSuccess) {
    LoopbackServer server(200);
    // The string behind this pointer dies at the end of the statement, so the setter must not keep
    // the pointer itself.
    library.Get<void (*)(const char*)>("ruvo_crash_reporter_standin_set_endpoint")(server.Url().c_str());
    // Declared before the module, so it is destroyed after the module that uses its client.
    JsonRpcOverHttp transport;
    auto module = Make(nullptr, &transport.client);
    module->InitCrashData(1766850000);
    module->AddCrashDataVersion("buildId", "abc");
    module->AddCrashDataInfo(CrashAnalyticsCrashInfoIdentifier::RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_OS_VERSION,
                             "Android 13");
    // The embedded quotes check the JSON escaping: the parsed log entry further down must equal
    // this text again.
    module->AddCrashDataLogMessage("line \"one\"");
    module->AddCrashDataLoadAddress("tiles: 0x7f00");
    module->AddCrashDataUpdateAbTest("exp", "B");
    std::vector<bool> outcomes;
    std::shared_ptr<NativeAllocationsHandler> handler;
    module->SendCrashData([&outcomes](bool success) { outcomes.push_back(success); }, handler);
    Drain(*module);
    const std::string request = server.Request();
    EXPECT_THAT(request, ::testing::StartsWith("POST /crash HTTP/1.1"));
    // Skipping the four characters of the blank-line separator leaves only the JSON body to parse.
    const auto call = nlohmann::json::parse(request.substr(request.find("\r\n\r\n") + 4));
    EXPECT_EQ(call["method"], "crashReporter.sendCrashData");
    const auto& body = call["params"];
    EXPECT_EQ(body["timeStamp"], 1766850000u);
    EXPECT_EQ(body["versions"][0]["component"], "buildId");
    // The identifier is sent as a number; the OS version enumerator is 1.
    EXPECT_EQ(body["info"][0]["identifier"], 1);
    EXPECT_EQ(body["info"][0]["value"], "Android 13");
    EXPECT_EQ(body["log"][0], "line \"one\"");
    EXPECT_EQ(body["loadAddresses"][0], "tiles: 0x7f00");
    EXPECT_EQ(body["abTests"][0]["group"], "B");
    EXPECT_THAT(outcomes, ::testing::ElementsAre(true));
    handler->Dispose();
    module->Dispose();
}

TEST_F(CrashReporterTest, AnEndpointThatRefusesTheReportGivesFalse) {
    // The server's answer still carries a valid JSON-RPC result, so the false outcome has to come
    // from the status 500.
    LoopbackServer server(500);
    library.Get<void (*)(const char*)>("ruvo_crash_reporter_standin_set_endpoint")(server.Url().c_str());
    JsonRpcOverHttp transport;
    auto module = Make(nullptr, &transport.client);
    module->InitCrashData(1);
    std::vector<bool> outcomes;
    std::shared_ptr<NativeAllocationsHandler> handler;
    module->SendCrashData([&outcomes](bool success) { outcomes.push_back(success); }, handler);
    Drain(*module);
    EXPECT_THAT(outcomes, ::testing::ElementsAre(false));
    handler->Dispose();
    module->Dispose();
}

// A missing transport must not swallow the outcome: the callback is still called exactly once,
// with false.
TEST_F(CrashReporterTest, WithoutAJsonRpcModuleASendFails) {
    auto module = Make();
    module->InitCrashData(1);
    std::vector<bool> outcomes;
    std::shared_ptr<NativeAllocationsHandler> handler;
    module->SendCrashData([&outcomes](bool success) { outcomes.push_back(success); }, handler);
    Drain(*module);
    EXPECT_THAT(outcomes, ::testing::ElementsAre(false));
    handler->Dispose();
    module->Dispose();
}

// A session that never reached its free crashed: the next one is told so, once.
TEST_F(CrashReporterTest, TheSessionMarkerTellsWhetherTheLastSessionEndedCleanly) {
    // The process id keeps test processes running side by side apart, and the removal clears what
    // an earlier process with the same id may have left.
    const fs::path root = fs::path(::testing::TempDir()) / ("crash-reporter-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* folder : {"cache", "synced", "nonSynced", "shared"}) {
        fs::create_directories(root / folder);
    }
    Vesk::RUVO::RootDirProvider::API::RootDirProvider rootDir(nullptr, (root / "cache").string(),
                                                              (root / "synced").string(), (root / "nonSynced").string(),
                                                              root.string(), (root / "shared").string());
    {
        auto first = Make(&rootDir);
        // No marker exists on the first run, and that does not count as a crash.
        EXPECT_FALSE(first->DidLastSessionCrash());
        first->Dispose();  // a clean end
    }
    {
        auto second = Make(&rootDir);
        EXPECT_FALSE(second->DidLastSessionCrash());
        // The session "crashes": no free. Mark it open as a dead process would leave it.
        second->Dispose();
        // Written after Dispose so that a clean end recorded there cannot replace it. The
        // temporary stream closes at the end of the statement, which puts the content in the file
        // before the third module starts.
        std::ofstream(root / "nonSynced" / "crash_reporter_session.json") << R"({"sessionOpen":true})";
    }
    auto third = Make(&rootDir);
    EXPECT_TRUE(third->DidLastSessionCrash());
    third->Dispose();
    rootDir.Dispose();
    fs::remove_all(root);
}

// A damaged marker is kept aside with a warning and a new one written; one that cannot be
// read (a folder) is left as it is. Neither counts as a crash.
TEST_F(CrashReporterTest, ADamagedOrUnreadableSessionMarkerIsNeitherACrashNorLost) {
    const fs::path root = fs::path(::testing::TempDir()) / ("crash-marker-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "nonSynced");
    const fs::path marker = root / "nonSynced" / "crash_reporter_session.json";
    Vesk::RUVO::RootDirProvider::API::RootDirProvider rootDir(nullptr, (root / "cache").string(),
                                                              (root / "synced").string(), (root / "nonSynced").string(),
                                                              root.string(), (root / "shared").string());
    // Cut off in the middle of the value, so it cannot be parsed as JSON.
    std::ofstream(marker) << R"({"sessionOpen":tr)";
    ::testing::internal::CaptureStderr();
    // The capture has to surround the creation, since the marker is read and the warning printed
    // at that point.
    auto damaged = Make(&rootDir);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(marker.string() + ": damaged"), std::string::npos);
    EXPECT_FALSE(damaged->DidLastSessionCrash());
    damaged->Dispose();
    std::size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(marker.parent_path())) {
        // Calling rfind with position 0 tests for a prefix. Whatever follows "damaged-" is left
        // open, and the marker itself does not match because it lacks that suffix.
        copies += entry.path().filename().string().rfind("crash_reporter_session.json.damaged-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(copies, 1u);

    // Puts a folder in place of the marker file, so the path exists but cannot be read as a file.
    fs::remove(marker);
    fs::create_directory(marker);
    ::testing::internal::CaptureStderr();
    auto unreadable = Make(&rootDir);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(marker.string() + ": cannot be read"), std::string::npos);
    EXPECT_FALSE(unreadable->DidLastSessionCrash());
    unreadable->Dispose();
    EXPECT_TRUE(fs::is_directory(marker));
    rootDir.Dispose();
    fs::remove_all(root);
}

TEST_F(CrashReporterTest, ACallbackThatThrowsReachesTheExitHookWithTheEntryName) {
    std::vector<std::string> names;
    // The hook is shared by all modules and captures a local vector by reference, so it must be
    // cleared before this test returns.
    Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&names](std::exception_ptr, const std::string& name) { names.push_back(name); });
    library.Get<void (*)(int32_t)>("ruvo_crash_reporter_standin_set_send_result_byte")(1);
    auto module = Make();
    std::shared_ptr<NativeAllocationsHandler> handler;
    // The exception leaves the callback while the library is its caller. It has to be handed to
    // the hook, together with the callback's name, instead of unwinding into the library.
    module->SendCrashData([](bool) { throw std::runtime_error("boom"); }, handler);
    Drain(*module);
    EXPECT_THAT(names, ::testing::ElementsAre("CrashReporter.RuvoCrashReporterApiRuvoSendCrashDataCallback"));
    Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    handler->Dispose();
    module->Dispose();
}

TEST_F(CrashReporterTest, NoInstanceThrowsAndDisposeFreesOnce) {
    // Affects one creation only, which is why the second Make below succeeds.
    library.Get<void (*)()>("ruvo_crash_reporter_standin_fail_next_instantiate")();
    try {
        Make();
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate CrashReporter Module.");
    }
    const auto frees = library.Get<int32_t (*)()>("ruvo_crash_reporter_standin_free_count");
    auto module = Make();
    // The counter may already include frees from earlier tests, so only the difference is checked.
    // Two Dispose calls must add exactly 1.
    const int32_t before = frees();
    module->Dispose();
    module->Dispose();
    EXPECT_EQ(frees(), before + 1);
    EXPECT_FALSE(module->IsNativeInstanceAvailable());
}

}  // namespace
