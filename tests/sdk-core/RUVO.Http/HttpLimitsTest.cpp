// Transfers that must end on their own, and headers that must never reach the wire: the
// binding and the stand-in against scripted servers on 127.0.0.1.
#include <gmock/gmock.h>
#include "ruvo_http.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <Vesk/RUVO/TaskQueue/API/TaskQueue.hpp>

#include "HttpTestSupport.hpp"
#include "ScriptedServer.hpp"

namespace {

using namespace Vesk::RUVO::Http;
using API::HandlerPtr;
using TestHttp::ScriptedServer;
using Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType;

constexpr auto Background = TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER;
constexpr auto Forever = std::chrono::milliseconds(20000);

// "/ok" answers at once; "/stall" accepts and never answers; "/trickle" sends its headers,
// then a byte every 200 ms (slower than the short limit, faster than the default's) for
// 20 s at most.
void Route(ScriptedServer::Connection& connection) {
    const std::string& request = connection.Request();
    if (request.starts_with("GET /ok")) {
        connection.Answer(200, "fine", "text/plain");
    } else if (request.starts_with("GET /trickle")) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        for (int sent = 0; sent < 100 && !connection.WaitForStop(std::chrono::milliseconds(200)); ++sent) {
            if (!connection.Send("x")) {
                break;
            }
        }
    } else {
        connection.WaitForStop(Forever);
    }
}

class HttpLimitsTest : public ::testing::Test {
protected:
    void TearDown() override {
        module.Dispose();
        server.Stop();
        EXPECT_EQ(standin.ChunksOutstanding(), 0);
    }
    HttpModule* Native() const { return reinterpret_cast<HttpModule*>(module.NativeInstancePtr()); }
    void SetLimits(const RuvoHttpStandinLimits limits) const {
        standin.library.Get<void (*)(HttpModule*, RuvoHttpStandinLimits)>("ruvo_http_standin_set_limits")(Native(), limits);
    }
    // Sends a GET and waits for its answer; the recorder holds what came back.
    bool Get(const std::string& path, const std::uint64_t timeout, TestHttp::Recorder& recorder,
             const Data::HttpHeaderList& headers = {}) {
        Data::HttpRequest request(server.Url(path), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, timeout);
        request.Headers = headers;
        HandlerPtr handler;
        std::int64_t id = 0;
        const bool sent = module.Send(request, std::nullopt, recorder.OnResponse(), recorder.OnProgress(), id, Background, handler);
        lastId = id;
        standin.Drain(module);
        handler->Dispose();
        return sent;
    }

    ScriptedServer server{&Route};
    TestHttp::HttpStandin standin;
    API::Http module{nullptr, nullptr, nullptr, Data::HttpConstants::HttpDefaultConfig()};
    std::int64_t lastId = 0;
};

TEST_F(HttpLimitsTest, EveryTransferHasAConnectTimeOutAndALowSpeedLimitByDefault) {
    const auto limits =
        standin.library.Get<RuvoHttpStandinLimits (*)(const HttpModule*)>("ruvo_http_standin_limits")(Native());
    EXPECT_EQ(limits.connectTimeoutMilliseconds, 10000u);
    EXPECT_EQ(limits.lowSpeedBytesPerSecond, 1u);
    EXPECT_EQ(limits.lowSpeedSeconds, 30u);
}

struct StallCase {
    const char* name;
    const char* path;
    RuvoHttpStandinLimits limits;
    std::uint64_t requestTimeout;
};

class HttpStallTest : public HttpLimitsTest, public ::testing::WithParamInterface<StallCase> {};

// A server that stalls ends the transfer with the time-out result, and the next request
// on the same instance goes through.
TEST_P(HttpStallTest, AStalledTransferEndsWithATimeOutAndTheNextOneGoesThrough) {
    SetLimits(GetParam().limits);
    TestHttp::Recorder stalled;
    ASSERT_TRUE(Get(GetParam().path, GetParam().requestTimeout, stalled));
    ASSERT_EQ(stalled.responses, 1);
    ASSERT_TRUE(stalled.response);
    EXPECT_EQ(stalled.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_TIMEOUT);
    TestHttp::Recorder next;
    ASSERT_TRUE(Get("/ok", 0, next));
    ASSERT_TRUE(next.response);
    EXPECT_EQ(next.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_SUCCESS);
    EXPECT_EQ(next.body, "fine");
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HttpStallTest,
    ::testing::Values(StallCase{"NeverAnswers", "/stall", {2000, 64, 1}, 0},
                      StallCase{"TricklesAByteAtATime", "/trickle", {2000, 64, 1}, 0},
                      // Within the default low-speed limit: the request's own timeout caps it.
                      StallCase{"TricklesPastTheRequestTimeout", "/trickle", {10000, 1, 30}, 600}),
    [](const auto& info) { return std::string(info.param.name); });

// A listener on 127.0.0.1 whose accept queue is full: the kernel drops every further SYN,
// so a connect to it never completes. A backlog of 0 queues one connection, which the
// filler takes; nothing is ever accepted.
class FullListener {
public:
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (listener_ < 0 || filler_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            ::connect(filler_, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            std::abort();
        }
        port_ = ntohs(address.sin_port);
    }
    ~FullListener() {
        ::close(filler_);
        ::close(listener_);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // For a listening socket the kernel reports its queue length and its backlog here. An
    // emulator may answer with fewer bytes than hold those fields (qemu-user gives four).
    bool QueueIsReported() const {
        tcp_info info{};
        socklen_t size = sizeof(info);
        return ::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
               size >= offsetof(tcp_info, tcpi_sacked) + sizeof(info.tcpi_sacked);
    }
    bool QueueIsFull() const {
        tcp_info info{};
        socklen_t size = sizeof(info);
        return ::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked > info.tcpi_sacked;
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int listener_ = -1;
    int filler_ = -1;
    std::uint16_t port_ = 0;
};

// A server that never accepts ends the transfer by the connect time-out, with no request
// time-out of its own. Should the transfer still wait after 20 s, it is cancelled, so a
// connect time-out that is not applied (curl's own is 300 s) shows as a cancelled result.
TEST_F(HttpLimitsTest, AServerThatNeverAcceptsEndsByTheConnectTimeOut) {
    const FullListener listener;
    if (!listener.QueueIsReported()) {
        GTEST_SKIP() << "this system does not report a listener's queue, so it cannot be known full";
    }
    // The filler's last handshake step reaches the queue on the kernel's own time.
    for (int tries = 0; tries < 10000 && !listener.QueueIsFull(); ++tries) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(listener.QueueIsFull());
    SetLimits({300, 1, 30});
    TestHttp::Recorder recorder;
    Data::HttpRequest request(listener.Url("/never"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 0);
    HandlerPtr handler;
    std::int64_t id = 0;
    ASSERT_TRUE(module.Send(request, std::nullopt, recorder.OnResponse(), recorder.OnProgress(), id, Background, handler));
    std::mutex mutex;
    std::condition_variable ended;
    bool drained = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(20), [&] { return drained; })) {
            module.Cancel(id);
        }
    });
    standin.Drain(module);
    {
        const std::lock_guard lock(mutex);
        drained = true;
    }
    ended.notify_one();
    watchdog.join();
    handler->Dispose();
    ASSERT_EQ(recorder.responses, 1);
    ASSERT_TRUE(recorder.response);
    EXPECT_EQ(recorder.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_TIMEOUT);
}

// CR or LF would end the header line and start a header of the caller's text; NUL would
// cut the text unseen. Each is refused before anything is sent.
TEST_F(HttpLimitsTest, AHeaderHoldingALineBreakOrANulIsRefusedBeforeAnythingIsSent) {
    using namespace std::string_literals;
    const std::vector<Data::HttpHeader> refused{
        Data::HttpHeader("X-Inj", "a\r\nX-Evil: 1"), Data::HttpHeader("X-Inj", "a\nX-Evil: 1"),
        Data::HttpHeader("X-Inj", "a\rX-Evil: 1"), Data::HttpHeader("X-Inj\r\nX-Evil", "1"),
        Data::HttpHeader("X-Inj", "a\0X-Evil: 1"s), Data::HttpHeader("X-Inj\0X-Evil"s, "1"),
        // A name that is not a token: the server would read another name, or none.
        Data::HttpHeader("X-A: evil\tX-B", "1"), Data::HttpHeader("X-A:", "1"), Data::HttpHeader("X A", "1"),
        Data::HttpHeader("X-A\t", "1"), Data::HttpHeader("X(A)", "1"), Data::HttpHeader("X\"A", "1"),
        Data::HttpHeader("X-\x7f", "1"), Data::HttpHeader("X-\xc3\xa9", "1")};
    for (const Data::HttpHeader& header : refused) {
        TestHttp::Recorder recorder;
        EXPECT_FALSE(Get("/ok", 0, recorder, {header})) << *header.Key << ": " << *header.Value;
        EXPECT_EQ(lastId, RUVO_REQUEST_ID_INVALID);
        EXPECT_EQ(recorder.responses, 0);
    }
    EXPECT_TRUE(server.Requests().empty());
    TestHttp::Recorder clean;
    ASSERT_TRUE(Get("/ok", 0, clean, {Data::HttpHeader("X-Inj", "a: b\tc")}));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests()[0], ::testing::HasSubstr("\r\nX-Inj: a: b\tc\r\n"));
}

// Every token character is allowed in a name and reaches the wire as written.
TEST_F(HttpLimitsTest, AHeaderNameOfTokenCharactersIsSentAsWritten) {
    const std::string name = "!#$%&'*+-.^_`|~09AZaz";
    TestHttp::Recorder recorder;
    ASSERT_TRUE(Get("/ok", 0, recorder, {Data::HttpHeader(name, "1")}));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests()[0], ::testing::HasSubstr("\r\n" + name + ": 1\r\n"));
}

// A NUL would cut the url, so a check of its end would pass for another host; any other
// control character has no place in a url either. Each is refused before anything is sent.
TEST_F(HttpLimitsTest, AUrlHoldingANulOrAControlCharacterIsRefusedBeforeAnythingIsSent) {
    using namespace std::string_literals;
    const std::vector<std::string> refused{"\0.trusted.example/ok"s, "/ok\0"s, "/o\x01k", "/o\tk", "/o\rk",
                                           "/o\nk", "/o\x1fk", "/o\x7fk"};
    for (const std::string& path : refused) {
        TestHttp::Recorder recorder;
        EXPECT_FALSE(Get(path, 0, recorder)) << ::testing::PrintToString(path);
        EXPECT_EQ(lastId, RUVO_REQUEST_ID_INVALID);
        EXPECT_EQ(recorder.responses, 0);
    }
    EXPECT_TRUE(server.Requests().empty());
    TestHttp::Recorder clean;
    ASSERT_TRUE(Get("/ok?q=a%20b", 0, clean));
    ASSERT_TRUE(clean.response);
    EXPECT_EQ(clean.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_SUCCESS);
}

}  // namespace
