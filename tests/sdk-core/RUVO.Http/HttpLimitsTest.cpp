// Transfers that must end on their own, and headers that must never reach the wire: the
// binding and the stand-in against scripted servers on 127.0.0.1.
#include <gmock/gmock.h>
#include "ruvo_http.h"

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
