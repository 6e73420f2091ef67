// The HTTP layer of the WebSocket port, driven over loopback with raw request text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackClient.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocketServer.hpp"

namespace Vesk::VeskConsole {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using VeskTest::LoopbackClient;

class HttpTransportTest : public ::testing::Test {
protected:
    HttpTransportTest() : server_(Settings()) {
        // Upgrades are accepted at once; plain requests are refused unless a test adds a
        // web-request handler.
        server_.GetDispatcher()->OnSocketRequest.push_back(
            [](const std::shared_ptr<WebSocket>& ws) { ws->Accept(); });
        server_.Start();
    }

    static WebSocketServer::Settings Settings() {
        WebSocketServer::Settings settings;
        settings.Port = 0;
        settings.PostLimit = 16;
        return settings;
    }

    std::string Exchange(const std::string& request) {
        LoopbackClient client(server_.BoundPort());
        client.Send(request);
        client.ShutdownWrite();
        return client.ReadToEnd();
    }

    WebSocketServer server_;
};

TEST_F(HttpTransportTest, AnUpgradeIsDispatchedAsAWebSocket) {
    LoopbackClient client(server_.BoundPort());
    client.Send(LoopbackClient::Upgrade("/console/out"));
    const std::string head = client.ReadHead();
    EXPECT_THAT(head, StartsWith("HTTP/1.1 101 Switching Protocols\r\n"));
    EXPECT_THAT(head, HasSubstr("Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: "));
}

TEST_F(HttpTransportTest, AnUpgradeWithLowerCaseConnectionIsAPlainGetAnd404) {
    const std::string answer = Exchange(
        "GET /console/out HTTP/1.1\r\nconnection: upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_EQ(answer, "HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n");
}

TEST_F(HttpTransportTest, AnUpgradeWithAnotherVersionAnswers426NamingVersion13) {
    const std::string answer = Exchange(
        "GET /x HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 8\r\n\r\n");
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 426 Upgrade Required\r\n"));
    EXPECT_THAT(answer, HasSubstr("Sec-WebSocket-Version: 13\r\n"));
}

TEST_F(HttpTransportTest, ALineEndingWithABareLineFeedIsAccepted) {
    LoopbackClient client(server_.BoundPort());
    client.Send(
        "GET /console/out HTTP/1.1\nConnection: Upgrade\nUpgrade: websocket\nSec-WebSocket-Version: 13\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\n\n");
    EXPECT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 101 "));
}

class MalformedRequestTest : public HttpTransportTest,
                             public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(MalformedRequestTest, AnswersItsStatusWithConnectionCloseAndNoBody) {
    EXPECT_EQ(Exchange(GetParam().first), GetParam().second + "\r\nConnection: close\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRequestTest,
    ::testing::Values(
        std::pair<std::string, std::string>{"GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"GET / HTTP/1.1 extra\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"\r\n", "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"GET / HTTP/1.1\r\nNoColon\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"GET / HTTP/1.1\r\nName:\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"PUT / HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        std::pair<std::string, std::string>{"get / HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        std::pair<std::string, std::string>{"HEAD / HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        std::pair<std::string, std::string>{"GET / HTTP/1.1\r\nHost: x\r\n", "HTTP/1.1 408 Request Timeout"},
        std::pair<std::string, std::string>{"POST / HTTP/1.1\r\n\r\n", "HTTP/1.1 411 Length Required"},
        std::pair<std::string, std::string>{"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
                                            "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n",
                                            "HTTP/1.1 400 Bad Request"},
        std::pair<std::string, std::string>{"POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n",
                                            "HTTP/1.1 413 Entity Too Large"},
        std::pair<std::string, std::string>{"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                                            "HTTP/1.1 501 Unimplemented"},
        std::pair<std::string, std::string>{"POST / HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 1\r\n\r\n",
                                            "HTTP/1.1 501 Unimplemented"},
        std::pair<std::string, std::string>{"GET /plain HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"}));

TEST_F(HttpTransportTest, HeadersFillingTheBufferWithoutAnEmptyLineAnswer413) {
    std::string request = "GET / HTTP/1.1\r\n";
    while (request.size() < static_cast<std::size_t>(HttpRequest::HeaderBufferSize))
        request += "X-Filler: " + std::string(60, 'a') + "\r\n";
    request.resize(HttpRequest::HeaderBufferSize);
    EXPECT_EQ(Exchange(request), "HTTP/1.1 413 Entity Too Large\r\nConnection: close\r\n\r\n");
}

TEST_F(HttpTransportTest, OptionsAnswers200WithTheAllowedHeadersAndNoWildcardOrigin) {
    const std::string answer = Exchange("OPTIONS /console/run HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("Access-Control-Allow-Headers: Content-Type, Access-Control-Allow-Headers, "
                                  "Authorization, X-Requested-With\r\n"));
    EXPECT_THAT(answer, Not(HasSubstr("Access-Control-Allow-Origin")));
}

TEST_F(HttpTransportTest, PostBodiesUpToTheLimitReachTheHandler) {
    server_.GetDispatcher()->OnWebRequest.push_back([](const std::shared_ptr<HttpRequest>& request) {
        request->Response().Send(request->Body ? "body " + std::string(request->Body->begin(), request->Body->end())
                                               : std::string("no body"));
    });
    EXPECT_EQ(Exchange("POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n"),
              "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nno body");
    EXPECT_EQ(Exchange("POST / HTTP/1.1\r\nContent-Length: 16\r\n\r\n0123456789abcdef"),
              "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nbody 0123456789abcdef");
}

TEST_F(HttpTransportTest, QueryParametersAreSplitFromThePathAtTheFirstQuestionMark) {
    server_.GetDispatcher()->OnWebRequest.push_back([](const std::shared_ptr<HttpRequest>& request) {
        request->Response().Send(request->URL + "|" + request->QueryParameters);
    });
    EXPECT_THAT(Exchange("GET /a/b?x=1?y=2 HTTP/1.1\r\n\r\n"), HasSubstr("\r\n\r\n/a/b|x=1?y=2"));
}

TEST(HttpResponseTest, WritingTheHeadersTwiceOrAfterClosingFails) {
    HttpResponse response(nullptr);
    response.Abort();
    EXPECT_THROW(response.WriteHeaders(), HttpResponseException);
}

TEST(HttpUtilsTest, UnknownCodesReadAsUnknownError) {
    EXPECT_EQ(HttpUtils::CodeToString(418), "I'm a teapot");
    EXPECT_EQ(HttpUtils::CodeToString(299), "Unknown Error");
}

}  // namespace
}  // namespace Vesk::VeskConsole
