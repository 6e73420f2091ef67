// The JSON-RPC binding end to end: its stand-in sends over the HTTP stand-in to a
// responder the test starts on 127.0.0.1.
#include <gmock/gmock.h>
#include "ruvo_json_rpc.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Http/API/Http.hpp>
#include <Vesk/RUVO/JsonRpc/API/JsonRpc.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp>
#include <Vesk/RUVO/UrlProvider/API/UrlProvider.hpp>
#include <Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp>

#include "LoopbackHttpServer.hpp"

namespace {

using namespace Vesk::RUVO::JsonRpc;
using API::HandlerPtr;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;

// Holds a client wired to real HTTP and header modules, so a call passes through the whole chain
// down to the responder's socket.
class JsonRpcLoopbackTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The handler is set through a static function and so outlives the fixture. A test may
        // install one that captures its own locals, so it must be gone before the next test runs.
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        // Reverse creation order: the client goes before the HTTP module it sends through.
        client.Dispose();
        headers.Dispose();
        http.Dispose();
        server.Stop();
    }
    // Finishes the queued work of the fixture's client only; a test that creates another client
    // has to drain that one itself.
    void Drain() const {
        jsonRpcLibrary.Get<void (*)(const JsonRpcModule*)>("ruvo_json_rpc_standin_drain")(
            reinterpret_cast<const JsonRpcModule*>(client.NativeInstancePtr()));
    }
    // Sends one call and waits for it. It expects a positive id, so it does not suit calls that
    // should be refused, as those return -1.
    std::optional<Data::JsonRpcResponse> Call(const std::string& method, const std::optional<std::string>& params,
                                              const std::optional<std::string>& url) {
        std::optional<Data::JsonRpcResponse> answer;
        HandlerPtr handler;
        const std::int64_t id = client.Invoke(url, method, params, Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_NONE,
                                              [&](const std::optional<Data::JsonRpcResponse>& r) { answer = r; }, handler);
        EXPECT_GT(id, 0);
        Drain();
        handler->Dispose();
        return answer;
    }

    TestHttp::LoopbackHttpServer server{100};
    TestSupport::StandinLibrary jsonRpcLibrary{"libruvo-json-rpc"};
    Vesk::RUVO::Http::API::Http http{nullptr, nullptr, nullptr, Vesk::RUVO::Http::Data::HttpConstants::HttpDefaultConfig()};
    Vesk::RUVO::VeskHttpHeaders::API::VeskHttpHeaders headers{nullptr, nullptr, 7, "1.0"};
    // The leading 3 is the largest batch the client accepts, which the batch tests below meet
    // exactly and then exceed by one.
    API::JsonRpc client{nullptr, nullptr, nullptr, &http, &headers, nullptr,
                        Data::JsonRpcConfig{3, 131072, Data::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON, 5000,
                                            Data::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_STRICT}};
};

TEST_F(JsonRpcLoopbackTest, ACallReturnsTheResultAsText) {
    const auto answer = Call("echo", std::string(R"({"a":1})"), server.Url("/jsonrpc"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Result, Data::JsonRpcResult::RUVO_JSON_RPC_RESULT_OK);
    // The responder echoes method and parameters, so the result shows what really arrived. The
    // comparison is on text, so spacing and key order count too.
    EXPECT_EQ(answer->Data, std::optional<std::string>(R"({"method":"echo","params":{"a":1}})"));
    EXPECT_FALSE(answer->Error);
}

TEST_F(JsonRpcLoopbackTest, AnRpcErrorReachesTheCallAndTheErrorObserver) {
    // Copies url and error out of the callback, so they can be compared after the call is over.
    std::vector<std::pair<std::optional<std::string>, std::optional<Data::JsonRpcError>>> observed;
    HandlerPtr observer;
    const std::int64_t observerId = client.RegisterErrorObserver(
        [&](const std::optional<std::string>& url, const std::optional<Data::JsonRpcError>& error) {
            observed.emplace_back(url, error);
        },
        observer);
    // The responder treats the method name fail as unknown and answers with an error, so no
    // special setup is needed.
    const auto answer = Call("fail", std::nullopt, server.Url("/jsonrpc"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Result, Data::JsonRpcResult::RUVO_JSON_RPC_RESULT_RPC_ERROR);
    ASSERT_TRUE(answer->Error);
    EXPECT_EQ(answer->Error->Code, Data::JsonRpcConstants::RUVO_JSON_RPC_ERROR_METHOD_NOT_FOUND);
    EXPECT_EQ(answer->Error->Message, std::optional<std::string>("Method not found"));
    EXPECT_EQ(answer->Error->Data, std::optional<std::string>(R"({"method":"fail"})"));
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].first, std::optional<std::string>(server.Url("/jsonrpc")));
    // The observer and the call's own callback must receive the same error, including its data.
    EXPECT_EQ(observed[0].second, answer->Error);
    client.UnregisterErrorObserver(observerId);
    observer->Dispose();
}

TEST_F(JsonRpcLoopbackTest, ABatchOfThreeAnswersEachCallInRequestOrder) {
    // Three calls are exactly the configured limit. The one in the middle fails, which shows that
    // an error does not shift or stop its neighbours.
    const API::JsonRpcRequests requests{Data::JsonRpcRequest{10, "one", "[1]"}, Data::JsonRpcRequest{11, "fail", std::nullopt},
                                        Data::JsonRpcRequest{12, "three", R"({"x":"y"})"}};
    std::optional<Data::JsonRpcRequestBatchResponse> answer;
    HandlerPtr handler;
    const std::int64_t id = client.BatchInvoke(server.Url("/jsonrpc"), &requests,
                                               [&](const std::optional<Data::JsonRpcRequestBatchResponse>& r) { answer = r; },
                                               handler);
    Drain();
    ASSERT_TRUE(answer);
    // The batch has an id of its own, returned by BatchInvoke and separate from the ids 10 to 12
    // of its calls.
    EXPECT_EQ(answer->Id, id);
    EXPECT_EQ(answer->Result, Data::JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_OK);
    ASSERT_EQ(answer->Responses.size(), 3u);
    EXPECT_EQ(answer->Responses[0]->Id, 10);
    EXPECT_EQ(answer->Responses[0]->Data, std::optional<std::string>(R"({"method":"one","params":[1]})"));
    EXPECT_EQ(answer->Responses[1]->Result, Data::JsonRpcResult::RUVO_JSON_RPC_RESULT_RPC_ERROR);
    EXPECT_EQ(answer->Responses[2]->Id, 12);
    handler->Dispose();
}

TEST_F(JsonRpcLoopbackTest, NullAndEmptyBatchesAreAnsweredWithNoResponses) {
    const API::JsonRpcRequests empty;
    // The cast gives both list elements the same pointer type; a bare nullptr would leave the type
    // of the list undeducible.
    for (const API::JsonRpcRequests* requests : {static_cast<const API::JsonRpcRequests*>(nullptr), &empty}) {
        std::optional<Data::JsonRpcRequestBatchResponse> answer;
        HandlerPtr handler;
        client.BatchInvoke(server.Url("/jsonrpc"), requests,
                           [&](const std::optional<Data::JsonRpcRequestBatchResponse>& r) { answer = r; }, handler);
        Drain();
        // Even with nothing to send the callback must fire, or a caller waiting for the batch
        // would never continue.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Result, Data::JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_OK);
        EXPECT_TRUE(answer->Responses.empty());
        handler->Dispose();
    }
    EXPECT_EQ(server.Requests(), 0);  // nothing was sent
}

TEST_F(JsonRpcLoopbackTest, ABatchOverTheConfiguredSizeIsRefusedUnsent) {
    // One call more than the limit of 3.
    const API::JsonRpcRequests four{Data::JsonRpcRequest{1, "m", std::nullopt}, Data::JsonRpcRequest{2, "m", std::nullopt},
                                    Data::JsonRpcRequest{3, "m", std::nullopt}, Data::JsonRpcRequest{4, "m", std::nullopt}};
    std::optional<Data::JsonRpcRequestBatchResponse> answer;
    HandlerPtr handler;
    client.BatchInvoke(server.Url("/jsonrpc"), &four,
                       [&](const std::optional<Data::JsonRpcRequestBatchResponse>& r) { answer = r; }, handler);
    Drain();
    ASSERT_TRUE(answer);
    // Unlike a call with malformed parameters, an oversized batch is answered through its
    // callback, with a result that names the reason.
    EXPECT_EQ(answer->Result, Data::JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_BATCH_TOO_LARGE);
    EXPECT_EQ(server.Requests(), 0);
    handler->Dispose();
}

TEST_F(JsonRpcLoopbackTest, TwoCallsReachOnlyTheirOwnCallbacks) {
    std::optional<Data::JsonRpcResponse> first;
    std::optional<Data::JsonRpcResponse> second;
    HandlerPtr a;
    HandlerPtr b;
    // Both calls are queued before the single drain, so they are pending together and a mix-up of
    // their callbacks could show.
    const std::int64_t idA = client.Invoke(server.Url("/jsonrpc"), std::string("a"), std::nullopt,
                                           Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_NONE,
                                           [&](const std::optional<Data::JsonRpcResponse>& r) { first = r; }, a);
    // The other priority flag may change the order of sending but not which callback gets which
    // answer.
    const std::int64_t idB = client.Invoke(server.Url("/jsonrpc"), std::string("b"), std::nullopt,
                                           Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_HIGH_PRIORITY,
                                           [&](const std::optional<Data::JsonRpcResponse>& r) { second = r; }, b);
    Drain();
    EXPECT_NE(a->Id(), b->Id());
    // Both must be present before either is dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Id, idA);
    EXPECT_EQ(second->Id, idB);
    // Absent parameters come back from the responder as null.
    EXPECT_EQ(first->Data, std::optional<std::string>(R"({"method":"a","params":null})"));
    EXPECT_EQ(second->Data, std::optional<std::string>(R"({"method":"b","params":null})"));
    a->Dispose();
    b->Dispose();
}

TEST_F(JsonRpcLoopbackTest, AServerThatIsNotThereEndsTheCallInAnError) {
    std::string url;
    {
        // The block ends this server's life before the call is made, while url keeps the address
        // it had. The call then has a well-formed target with no server behind it.
        TestHttp::LoopbackHttpServer gone(1);
        url = gone.Url("/jsonrpc");
    }
    const auto answer = Call("echo", std::nullopt, url);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Result, Data::JsonRpcResult::RUVO_JSON_RPC_RESULT_ERROR);
    ASSERT_TRUE(answer->Error);
    // A failed connection is reported as an error in the answer, so the caller still gets its
    // callback.
    EXPECT_EQ(answer->Error->Code, Data::JsonRpcConstants::RUVO_JSON_RPC_ERROR_OTHER_ERROR);
}

TEST_F(JsonRpcLoopbackTest, StatisticsSubscribersReadThePayloadDuringTheCallback) {
    std::vector<Data::JsonRpcStatisticsEventType> types;
    std::optional<Data::JsonRpcStatisticsEventRequestQueued> queued;
    HandlerPtr subscription;
    const std::int64_t id = client.SubscribeStatistics(
        [&](const std::optional<Data::JsonRpcStatisticsEvent>& event) {
            // Every event is recorded, because the number and order of events are not part of what
            // this test checks.
            types.push_back(event->Type);
            if (event->Type == Data::JsonRpcStatisticsEventType::RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_QUEUED) {
                // The type has to be tested first, as it decides what Data points to. The payload
                // is read into a C++ value here, inside the callback, and only that value is used
                // afterwards.
                queued = Data::JsonRpcStatisticsEventRequestQueued::MarshalingReader::GetInstance(event->Data);
            }
        },
        subscription);
    Call("echo", std::nullopt, server.Url("/jsonrpc"));
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->Endpoint, std::optional<std::string>(server.Url("/jsonrpc")));
    EXPECT_THAT(types, ::testing::Contains(Data::JsonRpcStatisticsEventType::RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_RESPONSE));
    EXPECT_TRUE(client.UnsubscribeStatistics(id));
    // The first call removed the subscription, so repeating it with the same id finds nothing and
    // returns false.
    EXPECT_FALSE(client.UnsubscribeStatistics(id));
    subscription->Dispose();
}

TEST_F(JsonRpcLoopbackTest, ACallWithNoUrlGoesToTheProvidersEndpointWithTheSessionKey) {
    Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider session(nullptr);
    session.Set(std::string("key1"));
    // The empty path gives the bare server address, to which the provider's endpoint path is later
    // added.
    const std::string base = server.Url("");
    Vesk::RUVO::UrlProvider::API::UrlProvider urls(nullptr, &session, base, base, base);
    // A second client is needed because the fixture's one was built without a URL provider. The
    // chain runs from the client to urls and from there to session, which holds the key.
    API::JsonRpc routed(nullptr, nullptr, nullptr, &http, &headers, &urls, Data::JsonRpcConstants::JsonRpcDefaultConfig());
    std::optional<Data::JsonRpcResponse> answer;
    HandlerPtr handler;
    routed.Invoke(std::nullopt, std::string("echo"), std::string("[]"), Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_NONE,
                  [&](const std::optional<Data::JsonRpcResponse>& r) { answer = r; }, handler);
    // The Drain helper works on the fixture's client, so this one is drained directly.
    jsonRpcLibrary.Get<void (*)(const JsonRpcModule*)>("ruvo_json_rpc_standin_drain")(
        reinterpret_cast<const JsonRpcModule*>(routed.NativeInstancePtr()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Result, Data::JsonRpcResult::RUVO_JSON_RPC_RESULT_OK);
    EXPECT_EQ(server.Requests(), 1);
    // The url was left out of the call, so both the path and the session key in the query must
    // come from the provider.
    EXPECT_EQ(server.LastTarget(), "/jsonrpc?session_key=key1");
    handler->Dispose();
    // Disposed from user to dependency: the client uses urls, and urls uses session.
    routed.Dispose();
    urls.Dispose();
    session.Dispose();
}

TEST_F(JsonRpcLoopbackTest, ParametersThatAreNotJsonAreRefusedNotSpliced) {
    HandlerPtr handler;
    int calls = 0;
    // The text starts with a valid value, 1, and then closes the object and adds a second method.
    // Pasted in unchecked, it would alter the request around it, so checking only the first value
    // would not be enough.
    const std::int64_t id = client.Invoke(server.Url("/jsonrpc"), std::string("m"), std::string(R"(1},"method":"other")"),
                                          Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_NONE,
                                          [&](const std::optional<Data::JsonRpcResponse>&) { ++calls; }, handler);
    Drain();
    EXPECT_EQ(id, -1);
    // A refused call reports itself by its id of -1 alone; the callback never runs.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.Requests(), 0);
    handler->Dispose();
}

TEST_F(JsonRpcLoopbackTest, GetConfigAnswersWhatTheClientWasMadeWith) {
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(client.GetConfig(), (Data::JsonRpcConfig{3, 131072, Data::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON,
                                                       5000, Data::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_STRICT}));
}

TEST_F(JsonRpcLoopbackTest, ABatchCountPastTheSignedRangeGoesToTheFailurePathNotTheCallback) {
    std::vector<std::string> failures;
    // Collects the text passed along with each callback failure. The handler captures a local
    // vector, and TearDown clears it.
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { failures.push_back(info); });
    int calls = 0;
    HandlerPtr handler;
    // An ordinary empty batch comes first, to obtain a registered handler whose address can be
    // passed to the native callback by hand below.
    client.BatchInvoke(server.Url("/jsonrpc"), nullptr, [&](const std::optional<Data::JsonRpcRequestBatchResponse>&) { ++calls; },
                       handler);
    Drain();
    ASSERT_EQ(calls, 1);
    Marshaling_C_API_JsonRpcRequestBatchResponse native{};
    // This is 2 to the power of 31, one more than the largest signed 32-bit value. The count has
    // to be rejected before any element is read, as the zeroed struct holds no responses.
    native.responseCount = 2147483648u;
    // Calls the native entry point directly, as the library would, with the handler's address as
    // context. The handler must therefore not be disposed yet.
    API::JsonRpc::RuvoJsonRpcApiBatchInvokeResponseCallback(&native, reinterpret_cast<void*>(handler->Address()));
    // Still the one call from the empty batch: the bad response went to the failure handler, under
    // the callback's name, and not to the user's callback.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failures, std::vector<std::string>{"JsonRpc.RuvoJsonRpcApiBatchInvokeResponseCallback"});
    // A response pointer of 0 delivers null; an error pointer of 0 delivers the url with no error.
    std::optional<Data::JsonRpcResponse> nothing = Data::JsonRpcResponse{};
    HandlerPtr invoke;
    client.Invoke(server.Url("/jsonrpc"), std::string("x"), std::nullopt, Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_NONE,
                  [&](const std::optional<Data::JsonRpcResponse>& r) { nothing = r; }, invoke);
    Drain();
    // The variable held a value from the start and the drained call has just stored a real answer
    // in it, so finding it empty afterwards shows that the callback ran and delivered null.
    API::JsonRpc::RuvoJsonRpcApiInvokeResponseCallback(nullptr, reinterpret_cast<void*>(invoke->Address()));
    EXPECT_FALSE(nothing);
    // Both handlers stay alive until here because their addresses were used in the direct calls
    // above.
    handler->Dispose();
    invoke->Dispose();
}

}  // namespace
