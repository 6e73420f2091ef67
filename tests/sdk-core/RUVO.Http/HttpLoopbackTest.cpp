// End to end over loopback: the binding, the stand-in's libcurl transfers and a server
// the test starts on 127.0.0.1.
#include <gmock/gmock.h>

#include <Vesk/RUVO/TaskQueue/API/TaskQueue.hpp>

#include "HttpTestSupport.hpp"
#include "LoopbackHttpServer.hpp"

namespace {

using namespace Vesk::RUVO::Http;
using API::HandlerPtr;
using Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType;

constexpr auto Background = TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER;

// Takes the first header whose key matches exactly, letter case included. Null entries in the list
// are skipped, and a header without a key matches nothing. An empty result means either that the
// header is absent or that it came with a null value.
std::optional<std::string> HeaderValue(const Data::HttpResponse& response, const std::string& key) {
    for (const auto& header : response.Headers) {
        if (header && header->Key == key) {
            return header->Value;
        }
    }
    return std::nullopt;
}

class HttpLoopbackTest : public ::testing::Test {
protected:
    // The module is disposed while the server still runs, so a request left open is ended from the
    // client side first. The chunk count is read last, when disposal has had its chance to hand
    // chunks back.
    void TearDown() override {
        module.Dispose();
        server.Stop();
        EXPECT_EQ(standin.ChunksOutstanding(), 0);
    }

    // A refused send is recorded as a test failure but does not stop the test, so the returned id
    // may then be useless. The recorder is written to by the callbacks and must outlive the drain.
    // The caller disposes the handler.
    std::int64_t Send(const Data::HttpRequest& request, const std::optional<std::vector<std::uint8_t>>& body,
                      TestHttp::Recorder& recorder, HandlerPtr& handler,
                      const TaskQueueHandlerType type = Background) {
        std::int64_t id = 0;
        EXPECT_TRUE(module.Send(request, body, recorder.OnResponse(), recorder.OnProgress(), id, type, handler));
        return id;
    }

    TestHttp::LoopbackHttpServer server{200};
    TestHttp::HttpStandin standin;
    API::Http module{nullptr, nullptr, nullptr, Data::HttpConstants::HttpDefaultConfig()};
};

TEST_F(HttpLoopbackTest, AGetWithAHeaderReturnsTheStatusHeadersAndBody) {
    Data::HttpRequest request(server.Url("/echo"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000);
    // The null entry checks that a gap in the list does no harm: the request must go out with
    // X-Test alone.
    request.Headers = {Data::HttpHeader("X-Test", "hi"), std::nullopt};
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    const std::int64_t id = Send(request, std::nullopt, recorder, handler);
    standin.Drain(module);
    EXPECT_GT(id, 0);
    ASSERT_EQ(recorder.responses, 1);
    EXPECT_EQ(recorder.responseIds.at(0), id);
    ASSERT_TRUE(recorder.response);
    EXPECT_EQ(recorder.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_SUCCESS);
    EXPECT_EQ(recorder.response->StatusCode, Data::HttpStatusCode::RUVO_HTTP_STATUS_OK);
    EXPECT_EQ(recorder.response->Url, std::optional<std::string>(server.Url("/echo")));
    EXPECT_EQ(HeaderValue(*recorder.response, "X-Reply"), std::optional<std::string>("yes"));
    // The echo is the method and path on one line, then the value of X-Test on the next, so this
    // one string shows that both the path and the header reached the server.
    EXPECT_EQ(recorder.body, "GET /echo\nhi\n");
    EXPECT_EQ(recorder.response->DataSize, recorder.body.size());
    handler->Dispose();
    // A second request to the same server reuses the connection.
    TestHttp::Recorder again;
    HandlerPtr second;
    Send(request, std::nullopt, again, second);
    standin.Drain(module);
    EXPECT_EQ(again.body, "GET /echo\nhi\n");
    // Two requests have been answered by now, so a count of 1 means the second travelled over the
    // first one's connection.
    EXPECT_EQ(server.Connections(), 1);
    second->Dispose();
}

TEST_F(HttpLoopbackTest, APostCarriesItsHeadersAndBody) {
    Data::HttpRequest request(server.Url("/echo"), Data::HttpRequestType::RUVO_HTTP_TYPE_POST, 5000);
    request.Headers = {Data::HttpHeader("X-Test", "posted"), Data::HttpHeader("Content-Type", "text/plain")};
    const std::string text = "payload\0with zero";
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    Send(request, std::vector<std::uint8_t>(text.begin(), text.end()), recorder, handler);
    standin.Drain(module);
    ASSERT_TRUE(recorder.response);
    EXPECT_EQ(recorder.response->StatusCode, Data::HttpStatusCode::RUVO_HTTP_STATUS_OK);
    // The posted body follows the two echo lines with nothing added after it.
    EXPECT_EQ(recorder.body, "POST /echo\nposted\n" + text);
    handler->Dispose();
}

// The served body repeats the alphabet: the byte at offset n is 'a' + n % 26. The last offset is
// 199999, and 199999 % 26 is 7, so the body must end in 'h'. The size is asserted first because
// the index below it would otherwise run past a short body.
TEST_F(HttpLoopbackTest, ALargeBodyComesInSeveralChunksEachHandedBack) {
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    Send(Data::HttpRequest(server.Url("/bytes/200000"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000), std::nullopt,
         recorder, handler);
    standin.Drain(module);
    EXPECT_GT(recorder.chunks, 1);
    ASSERT_EQ(recorder.body.size(), 200000u);
    EXPECT_EQ(recorder.body.substr(0, 3), "abc");
    EXPECT_EQ(recorder.body[199999], static_cast<char>('a' + 199999 % 26));
    // Checked before the handler is disposed, so the chunks must have gone back as part of their
    // delivery and not through the handler's cleanup.
    EXPECT_EQ(standin.ChunksOutstanding(), 0);
    handler->Dispose();
}

// The time-out of 0 gives the request no limit of its own, which leaves the cancel to end it. The
// second cancel comes before the drain and must already answer false: a request accepts one cancel
// even while its end is still to be delivered.
TEST_F(HttpLoopbackTest, ACancelledSlowRequestEndsCancelled) {
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    const std::int64_t id = Send(Data::HttpRequest(server.Url("/hold"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 0),
                                 std::nullopt, recorder, handler);
    EXPECT_TRUE(module.Cancel(id));
    EXPECT_FALSE(module.Cancel(id));  // once
    standin.Drain(module);
    ASSERT_TRUE(recorder.response);
    EXPECT_EQ(recorder.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_CANCELLED);
    EXPECT_EQ(recorder.body, "");
    handler->Dispose();
}

// The same held path as in the cancel test, now with a limit of 100 ms and no cancel, so the
// result code must tell the two endings apart.
TEST_F(HttpLoopbackTest, TheRequestsTimeOutEndsASlowRequestTimedOut) {
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    Send(Data::HttpRequest(server.Url("/hold"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 100), std::nullopt, recorder,
         handler);
    standin.Drain(module);
    ASSERT_TRUE(recorder.response);
    EXPECT_EQ(recorder.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_TIMEOUT);
    handler->Dispose();
}

TEST_F(HttpLoopbackTest, AServerThatIsNotThereEndsInAnErrorWithNoStatus) {
    // Declared outside the inner scope because the server is destroyed at its end. The url then
    // names a port that was in use a moment ago and has no listener when the request is sent.
    std::string url;
    {
        TestHttp::LoopbackHttpServer gone(1);
        url = gone.Url("/echo");
    }
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    Send(Data::HttpRequest(url, Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000), std::nullopt, recorder, handler);
    standin.Drain(module);
    ASSERT_TRUE(recorder.response);
    EXPECT_EQ(recorder.response->ResultCode, Data::HttpResultCode::RUVO_HTTP_ERROR);
    // No status line was received, so the status stays at the invalid value while the result code
    // carries the error.
    EXPECT_EQ(recorder.response->StatusCode, Data::HttpStatusCode::RUVO_HTTP_STATUS_INVALID);
    EXPECT_EQ(recorder.connection, Data::HttpConnectionStatus::RUVO_HTTP_CONNECTION_CLOSED);
    handler->Dispose();
}

TEST_F(HttpLoopbackTest, GameHandlerCallbacksWaitForProcessTasksOnTheMainThread) {
    using Vesk::RUVO::TaskQueue::API::TaskQueue;
    using Vesk::RUVO::TaskQueue::Data::TaskQueueConstants;
    TaskQueue queue(nullptr, nullptr, TaskQueueConstants::TaskQueueDefaultConfig());
    {
        // The inner scope makes the module go before the queue it holds a pointer to. Disposing
        // the queue first would leave the module with a queue that is no longer usable.
        API::Http gameModule(nullptr, nullptr, &queue, Data::HttpConstants::HttpDefaultConfig());
        TestHttp::Recorder recorder;
        HandlerPtr handler;
        std::int64_t id = 0;
        const auto mainThread = std::this_thread::get_id();
        std::thread::id deliveredOn;
        // The response callback is written out here instead of taken from the recorder, because it
        // must also note the thread it runs on. Progress still goes to the recorder, which
        // collects the body.
        ASSERT_TRUE(gameModule.Send(
            Data::HttpRequest(server.Url("/echo"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000), std::nullopt,
            [&](std::int64_t, Data::HttpConnectionStatus, const std::optional<Data::HttpResponse>&) {
                deliveredOn = std::this_thread::get_id();
                ++recorder.responses;
            },
            recorder.OnProgress(), id, TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER, handler));
        standin.Drain(gameModule);
        // The transfer is over once the drain returns, yet nothing may have been delivered: the
        // callbacks sit on the queue until this thread calls ProcessTasks.
        EXPECT_EQ(recorder.responses, 0);
        queue.ProcessTasks();
        EXPECT_EQ(recorder.responses, 1);
        EXPECT_EQ(deliveredOn, mainThread);
        // No X-Test header was sent, so the echo's second line is empty.
        EXPECT_EQ(recorder.body, "GET /echo\n\n");
        handler->Dispose();
        gameModule.Dispose();
    }
    queue.Dispose();
}

// One recorder serves both requests, so its zero counts at the end cover the finished one and the
// held one together. The queue outlives the module on purpose: tasks left on it are run after the
// disposal to show that they reach no callback.
TEST_F(HttpLoopbackTest, DisposingMidRequestFreesEveryQueuedChunkAndCallsNothingMore) {
    using Vesk::RUVO::TaskQueue::API::TaskQueue;
    using Vesk::RUVO::TaskQueue::Data::TaskQueueConstants;
    TaskQueue queue(nullptr, nullptr, TaskQueueConstants::TaskQueueDefaultConfig());
    TestHttp::Recorder recorder;
    HandlerPtr queued;
    HandlerPtr held;
    {
        API::Http gameModule(nullptr, nullptr, &queue, Data::HttpConstants::HttpDefaultConfig());
        std::int64_t id = 0;
        // One finished request whose chunks wait on the game queue, one still on the wire.
        ASSERT_TRUE(gameModule.Send(Data::HttpRequest(server.Url("/bytes/50000"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000),
                                    std::nullopt, recorder.OnResponse(), recorder.OnProgress(), id,
                                    TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER, queued));
        standin.Drain(gameModule);
        // Shows that there is something to free; without waiting chunks the zero after the
        // disposal would prove nothing.
        EXPECT_GT(standin.ChunksOutstanding(), 0);
        ASSERT_TRUE(gameModule.Send(Data::HttpRequest(server.Url("/hold"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 0),
                                    std::nullopt, recorder.OnResponse(), recorder.OnProgress(), id,
                                    TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER, held));
        // The held request has no time-out, so the disposal itself has to end it, as well as
        // release what the first request left on the queue.
        gameModule.Dispose();
    }
    EXPECT_EQ(standin.ChunksOutstanding(), 0);
    queue.ProcessTasks();
    EXPECT_EQ(recorder.responses, 0);
    EXPECT_EQ(recorder.chunks, 0);
    queued->Dispose();
    held->Dispose();
    queue.Dispose();
}

TEST_F(HttpLoopbackTest, AListenerFollowsARequestFromStartToSuccess) {
    // The listener may be called on a thread other than the test's, so the list is guarded. The
    // comparison below reads it without the lock and relies on the drain returning after the last
    // event.
    std::mutex mutex;
    std::vector<Data::HttpEventType> events;
    HandlerPtr listener;
    // Subscribing comes before the send; a later subscription could miss the initiated event.
    const std::int64_t listenerId = module.Subscribe(
        [&](std::int64_t, Data::HttpEventType type, Data::HttpStatusCode, const std::optional<std::string>&) {
            const std::lock_guard lock(mutex);
            events.push_back(type);
        },
        listener);
    TestHttp::Recorder recorder;
    HandlerPtr handler;
    Send(Data::HttpRequest(server.Url("/echo"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000), std::nullopt, recorder,
         handler);
    standin.Drain(module);
    EXPECT_EQ(events, (std::vector<Data::HttpEventType>{Data::HttpEventType::EVENT_TYPE_INITIATED,
                                                        Data::HttpEventType::EVENT_TYPE_RESPONSE_SUCCESS}));
    EXPECT_TRUE(module.Unsubscribe(listenerId));
    listener->Dispose();
    handler->Dispose();
}

}  // namespace
