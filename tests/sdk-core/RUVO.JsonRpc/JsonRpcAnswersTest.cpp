// What the JSON-RPC stand-in makes of the server's answers, and what it refuses to send:
// the binding, the stand-in and the HTTP stand-in against a server the test scripts on
// 127.0.0.1, answer by answer.
#include <gmock/gmock.h>

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Http/API/Http.hpp>
#include <Vesk/RUVO/JsonRpc/API/JsonRpc.hpp>
#include <Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp>

#include <mutex>

#include <nlohmann/json.hpp>

#include "ScriptedServer.hpp"

namespace {

using namespace Vesk::RUVO::JsonRpc;
using API::HandlerPtr;
using Data::JsonRpcResult;

// "$ID" in a scripted body stands for the id of the call it answers.
struct Scripted {
    // The default lets a case that sets only a body stand for a successful HTTP exchange.
    int status = 200;
    std::string body;
};

class JsonRpcAnswersTest : public ::testing::Test {
protected:
    // The client was given the addresses of http and headers, so it is disposed before both. The
    // server stops last, when no module is left that could still send to it.
    void TearDown() override {
        client.Dispose();
        headers.Dispose();
        http.Dispose();
        server.Stop();
    }
    // Replaces the answer for all later requests until the next Script call. The lock is needed
    // because the server's handler reads the same field while the test body runs.
    void Script(Scripted answer) {
        const std::lock_guard lock(mutex);
        scripted = std::move(answer);
    }
    void Drain() const {
        library.Get<void (*)(const JsonRpcModule*)>("ruvo_json_rpc_standin_drain")(
            reinterpret_cast<const JsonRpcModule*>(client.NativeInstancePtr()));
    }
    // Makes an asynchronous call look synchronous: it invokes, drains, disposes the handler and
    // returns what the callback stored. The callback writes to a local by reference, so it must
    // have run before this method returns. An empty result means the callback delivered nothing,
    // as for a refused call, where lastId is -1.
    std::optional<Data::JsonRpcResponse> Call(const std::optional<std::string>& params = std::nullopt,
                                              const std::string& method = "m") {
        std::optional<Data::JsonRpcResponse> answer;
        HandlerPtr handler;
        lastId = client.Invoke(server.Url("/rpc"), method, params, Data::JsonRpcFlag::RUVO_JSON_RPC_FLAG_NONE,
                               [&](const std::optional<Data::JsonRpcResponse>& r) { answer = r; }, handler);
        Drain();
        handler->Dispose();
        return answer;
    }
    // The batch counterpart of Call, with the same order of invoke, drain and dispose. Here lastId
    // takes the id of the batch, while the ids of its calls are the ones the test put into the
    // requests.
    std::optional<Data::JsonRpcRequestBatchResponse> Batch(const API::JsonRpcRequests& requests) {
        std::optional<Data::JsonRpcRequestBatchResponse> answer;
        HandlerPtr handler;
        lastId = client.BatchInvoke(server.Url("/rpc"), &requests,
                                    [&](const std::optional<Data::JsonRpcRequestBatchResponse>& r) { answer = r; }, handler);
        Drain();
        handler->Dispose();
        return answer;
    }

    // Runs for each request the server receives. It copies the script under the lock and then
    // works on the copy, so the lock is not held while the answer is sent.
    void Answer(TestHttp::ScriptedServer::Connection& connection) {
        Scripted answer;
        {
            const std::lock_guard lock(mutex);
            answer = scripted;
        }
        // With exceptions switched off, a body that does not parse becomes a discarded value,
        // which is not an object and so takes the null branch below.
        const nlohmann::json call = nlohmann::json::parse(connection.Body(), nullptr, false);
        // Only a single call has an id at the top level. A batch is an array and gives null here,
        // which is why the batch scripts write their ids out and do not use the placeholder.
        const std::string id = call.is_object() && call.contains("id") ? call["id"].dump() : "null";
        // Each search starts from the front again. This ends because the numeric id put in never
        // contains the placeholder itself. For call 5, "id":$ID becomes "id":5.
        for (auto at = answer.body.find("$ID"); at != std::string::npos; at = answer.body.find("$ID")) {
            answer.body.replace(at, 3, id);
        }
        connection.Answer(answer.status, answer.body);
    }

    // Guards scripted, which the test body writes and the server's handler reads.
    std::mutex mutex;
    Scripted scripted;
    // The id from the latest Invoke or BatchInvoke. The tests compare it with the answer's id, or
    // with -1 when the call should have been refused.
    std::int64_t lastId = 0;
    // Its handler uses mutex and scripted, so both are declared above it: they exist before the
    // server can call the handler and are destroyed after it.
    TestHttp::ScriptedServer server{[this](TestHttp::ScriptedServer::Connection& c) { Answer(c); }};
    TestSupport::StandinLibrary library{"libruvo-json-rpc"};
    Vesk::RUVO::Http::API::Http http{nullptr, nullptr, nullptr, Vesk::RUVO::Http::Data::HttpConstants::HttpDefaultConfig()};
    Vesk::RUVO::VeskHttpHeaders::API::VeskHttpHeaders headers{nullptr, nullptr, 7, "1.0"};
    // Declared after http and headers because it takes their addresses. Strict parsing is what the
    // refusal cases rely on.
    API::JsonRpc client{nullptr, nullptr, nullptr, &http, &headers, nullptr,
                        Data::JsonRpcConfig{3, 131072, Data::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON, 5000,
                                            Data::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_STRICT}};
};

// One scripted answer and what the call must make of it. The presence of a code decides how the
// last field is read, so a success row must leave the code empty.
struct AnswerCase {
    const char* name;
    Scripted answer;
    JsonRpcResult result;
    std::optional<std::int32_t> code;        // the error's code; none: no error
    std::optional<std::string> messageOrData;  // the error's message, or the result's raw text
};

class JsonRpcSingleAnswerTest : public JsonRpcAnswersTest, public ::testing::WithParamInterface<AnswerCase> {};

// The script is set before the call, as the server may answer as soon as the request arrives.
// Success and failure exclude each other: a good answer has data and no error, a bad one has an
// error and no data.
TEST_P(JsonRpcSingleAnswerTest, AnAnswerIsTakenOnlyWhenItIsStrictlyTheCallsOwn) {
    Script(GetParam().answer);
    const auto answer = Call();
    ASSERT_TRUE(answer);
    // The answer carries the id of the call even when the server sent another id or none.
    EXPECT_EQ(answer->Id, lastId);
    EXPECT_EQ(answer->Result, GetParam().result);
    if (!GetParam().code) {
        EXPECT_FALSE(answer->Error);
        EXPECT_EQ(answer->Data, GetParam().messageOrData);
        return;
    }
    ASSERT_TRUE(answer->Error);
    EXPECT_EQ(answer->Error->Code, *GetParam().code);
    // A row without a text leaves the message unchecked; only the code is then part of the
    // expectation.
    if (GetParam().messageOrData) {
        EXPECT_EQ(answer->Error->Message, GetParam().messageOrData);
    }
    EXPECT_FALSE(answer->Data);
}

constexpr auto Ok = JsonRpcResult::RUVO_JSON_RPC_RESULT_OK;
constexpr auto RpcError = JsonRpcResult::RUVO_JSON_RPC_RESULT_RPC_ERROR;
// Marks an answer the client itself rejects, while RpcError marks an error the server sent in
// proper form. Telling the two apart is the point of many rows below.
constexpr auto Invalid = JsonRpcResult::RUVO_JSON_RPC_RESULT_ERROR;
// The parse error code of JSON-RPC 2.0, used here for any answer with status 200 that is refused,
// including well-formed JSON with a wrong id.
constexpr std::int32_t ParseError = -32700;

// Builds a row around one raw result value in an otherwise correct answer. The text is inserted
// unquoted, so "01" gives "result":01, which is not valid JSON. Anything but Ok expects
// ParseError, and then data stays empty.
AnswerCase Result(const char* name, const std::string& result, const JsonRpcResult expected,
                  const std::optional<std::string>& data = std::nullopt) {
    return AnswerCase{name, {200, R"({"jsonrpc":"2.0","id":$ID,"result":)" + result + "}"}, expected,
                      expected == Ok ? std::nullopt : std::optional<std::int32_t>(ParseError), data};
}

// The HTTP status counts only where the body holds no proper error: 500 with an error object
// passes that error on, but 503 with a valid result still fails with -32000. A null id is accepted
// beside an error and refused beside a result. Error codes must be integers within int32, so
// -2147483648 passes and -2147483649 does not. The lower edge is written as -2147483647 - 1
// because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Answers, JsonRpcSingleAnswerTest,
    ::testing::Values(
        Result("ResultKeptAsItsRawText", R"({"a":[1,-0.5e3,"\u00e9\ud83d\ude00"]})", Ok,
               R"({"a":[1,-0.5e3,"\u00e9\ud83d\ude00"]})"),
        AnswerCase{"AnotherCallsId", {200, R"({"jsonrpc":"2.0","id":999999,"result":1})"}, Invalid, ParseError, std::nullopt},
        AnswerCase{"NoId", {200, R"({"jsonrpc":"2.0","result":1})"}, Invalid, ParseError, std::nullopt},
        AnswerCase{"NullIdBesideAResult", {200, R"({"jsonrpc":"2.0","id":null,"result":1})"}, Invalid, ParseError, std::nullopt},
        AnswerCase{"NullIdBesideTheServersError",
                   {200, R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
                   RpcError, -32600, "Invalid Request"},
        AnswerCase{"ServerErrorWithStatus500PassedThrough",
                   {500, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":-32099,"message":"busy","data":[1]}})"}, RpcError,
                   -32099, "busy"},
        AnswerCase{"Status500WithoutAnRpcError", {500, "oops"}, Invalid, -32000, "HTTP status 500"},
        AnswerCase{"Status503WithAResult", {503, R"({"jsonrpc":"2.0","id":$ID,"result":1})"}, Invalid, -32000,
                   "HTTP status 503"},
        AnswerCase{"ErrorCodeOutsideInt32",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":99999999999,"message":"x"}})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"ErrorCodeWithAFraction", {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":1.5,"message":"x"}})"},
                   Invalid, ParseError, std::nullopt},
        AnswerCase{"ErrorCodeAtTheInt32Edge",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":-2147483648,"message":"edge"}})"}, RpcError,
                   -2147483647 - 1, "edge"},
        AnswerCase{"ErrorCodeJustPastTheInt32Edge",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":-2147483649,"message":"x"}})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"ErrorCodeAtTheInt32Top",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":2147483647,"message":"top"}})"}, RpcError,
                   2147483647, "top"},
        AnswerCase{"ErrorCodeJustPastTheInt32Top",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":2147483648,"message":"x"}})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"MessageWithASurrogatePair",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":5,"message":"\uD83D\uDE00 \u00e9"}})"}, RpcError, 5,
                   "\xF0\x9F\x98\x80 \xC3\xA9"},
        AnswerCase{"NoVersion", {200, R"({"id":$ID,"result":1})"}, Invalid, ParseError, std::nullopt},
        Result("LoneMinus", "-", Invalid), Result("TrailingDot", "1.", Invalid), Result("LeadingZero", "01", Invalid),
        Result("SumInANumber", "1+2", Invalid), Result("NumberOutOfRange", "1e400", Invalid),
        Result("LoneHighSurrogate", R"("\uD800")", Invalid), Result("InvertedSurrogates", R"("\uDC00\uD800")", Invalid),
        Result("UnknownEscape", R"("\x")", Invalid), Result("InvalidUtf8", "\"\xff\"", Invalid),
        AnswerCase{"KeyWithAnUnknownEscape", {200, R"({"jsonrpc":"2.0","id":$ID,"res\ult":1})"}, Invalid, ParseError,
                   std::nullopt},
        // A repeated name: whichever one a reader kept, the other says otherwise.
        AnswerCase{"RepeatedId", {200, R"({"jsonrpc":"2.0","id":999,"result":"evil","id":$ID})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"RepeatedResult", {200, R"({"jsonrpc":"2.0","id":$ID,"result":1,"result":2})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"RepeatedCodeInTheError",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":1,"message":"a","code":2}})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"BothResultAndError",
                   {200, R"({"jsonrpc":"2.0","id":$ID,"result":1,"error":{"code":1,"message":"a"}})"}, Invalid, ParseError,
                   std::nullopt},
        AnswerCase{"MessageThatIsANumber", {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":1,"message":5}})"}, Invalid,
                   ParseError, std::nullopt},
        AnswerCase{"MessageThatIsNull", {200, R"({"jsonrpc":"2.0","id":$ID,"error":{"code":1,"message":null}})"}, Invalid,
                   ParseError, std::nullopt},
        // The answer object is the first level: a result of 63 arrays reaches level 64.
        Result("SixtyFourLevels", std::string(63, '[') + std::string(63, ']'), Ok,
               std::string(63, '[') + std::string(63, ']')),
        Result("SixtyFiveLevels", std::string(64, '[') + std::string(64, ']'), Invalid)),
    [](const auto& info) { return std::string(info.param.name); });

// Parameters go into the request as they are, so only one strict JSON value is sent;
// the method goes in quoted, so it must be valid UTF-8.
TEST_F(JsonRpcAnswersTest, ACallWhoseTextWouldNotBeJsonIsRefusedUnsent) {
    // The script is a valid success, so a request sent by mistake would come back as an answer and
    // make the checks below fail.
    Script({200, R"({"jsonrpc":"2.0","id":$ID,"result":1})"});
    // Each text breaks a different rule, among them a bare fraction point, an unknown escape, a
    // lone surrogate, text after a complete value, a trailing comma and a byte that is not UTF-8.
    for (const char* params : {"[1.]", R"(["\x"])", "-", "01", R"(["\uD800"])", R"({"a":1}x)", "[1,]", "\"\xff\""}) {
        EXPECT_FALSE(Call(std::string(params))) << params;
        EXPECT_EQ(lastId, -1) << params;
    }
    // The parameters are absent here, so the method name is the only possible reason for the
    // refusal.
    EXPECT_FALSE(Call(std::nullopt, "bad\xff"));
    EXPECT_EQ(lastId, -1);
    // Checked once for all the refusals above, and before the accepted call adds its own request.
    EXPECT_TRUE(server.Requests().empty());
    // A valid value surrounded by spaces. The request must hold it without the leading space but
    // otherwise as written: the escapes are not decoded, the inner space stays and -1.5e-3 is not
    // reformatted.
    const auto accepted = Call(std::string(R"( ["\uD83D\uDE00", -1.5e-3] )"));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Result, Ok);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests()[0], ::testing::HasSubstr(R"("params":["\uD83D\uDE00", -1.5e-3])"));
}

TEST_F(JsonRpcAnswersTest, ABatchWithACallThatWouldNotBeJsonOrTwoCallsOfOneIdIsRefusedUnsent) {
    Script({200, "[]"});
    // In the first three batches the first call is fine and the second is not, so one bad call
    // must hold back the good one too. In the last, id 7 comes first and third with 8 between
    // them, so comparing only neighbours would miss the repetition.
    const std::vector<API::JsonRpcRequests> refused{
        {Data::JsonRpcRequest{1, "a", "[1]"}, Data::JsonRpcRequest{2, "b", "[1.]"}},
        {Data::JsonRpcRequest{1, "a", std::nullopt}, Data::JsonRpcRequest{2, "b", R"(["\x"])"}},
        {Data::JsonRpcRequest{1, "a", std::nullopt}, Data::JsonRpcRequest{2, "bad\xff", std::nullopt}},
        {Data::JsonRpcRequest{7, "a", std::nullopt}, Data::JsonRpcRequest{8, "b", std::nullopt},
         Data::JsonRpcRequest{7, "c", std::nullopt}}};
    for (const API::JsonRpcRequests& requests : refused) {
        EXPECT_FALSE(Batch(requests));
        EXPECT_EQ(lastId, -1);
    }
    // Not even the valid calls of a refused batch may have been sent.
    EXPECT_TRUE(server.Requests().empty());
}

// Each call takes the answer with exactly its id; one whose id is written otherwise, or
// missing, ends in an error of its own, and a body that is no strict JSON fails the batch.
TEST_F(JsonRpcAnswersTest, ABatchMatchesAnswersByTheirExactIds) {
    const API::JsonRpcRequests requests{Data::JsonRpcRequest{1, "a", std::nullopt}, Data::JsonRpcRequest{2, "b", std::nullopt},
                                        Data::JsonRpcRequest{3, "c", std::nullopt}};
    // The answers are out of order and each tests one point: 3 matches, "1" is a string, 2.0 is a
    // float, and 9 belongs to no call.
    Script({200, R"([{"jsonrpc":"2.0","id":3,"result":"three"},{"jsonrpc":"2.0","id":"1","result":"string id"},)"
                 R"({"jsonrpc":"2.0","id":2.0,"result":"float id"},{"jsonrpc":"2.0","id":9,"result":"stranger"}])"});
    const auto answer = Batch(requests);
    ASSERT_TRUE(answer);
    // The batch as a whole succeeds although two of its calls fail; a caller has to look at each
    // response.
    EXPECT_EQ(answer->Result, Data::JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_OK);
    // One response per request, in request order. The answer with id 9 is dropped and adds no
    // fourth entry.
    ASSERT_EQ(answer->Responses.size(), 3u);
    EXPECT_EQ(answer->Responses[0]->Id, 1);
    EXPECT_EQ(answer->Responses[0]->Result, Invalid);
    EXPECT_EQ(answer->Responses[1]->Result, Invalid);
    EXPECT_EQ(answer->Responses[2]->Result, Ok);
    // Data is the raw JSON text, so a string result keeps its quotes.
    EXPECT_EQ(answer->Responses[2]->Data, std::optional<std::string>(R"("three")"));

}

// Two answers for one id leave that call with an error, never one of the two; the other
// calls keep theirs.
TEST_F(JsonRpcAnswersTest, ABatchAnswerThatAnswersOneIdTwiceGivesThatCallAnError) {
    const API::JsonRpcRequests requests{Data::JsonRpcRequest{1, "a", std::nullopt}, Data::JsonRpcRequest{2, "b", std::nullopt}};
    // The two answers for id 1 stand around the one for id 2, so the repetition shows up only
    // after another call has been matched.
    Script({200, R"([{"jsonrpc":"2.0","id":1,"result":"first"},{"jsonrpc":"2.0","id":2,"result":"two"},)"
                 R"({"jsonrpc":"2.0","id":1,"result":"second"}])"});
    const auto answer = Batch(requests);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Result, Data::JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_OK);
    ASSERT_EQ(answer->Responses.size(), 2u);
    EXPECT_EQ(answer->Responses[0]->Id, 1);
    EXPECT_EQ(answer->Responses[0]->Result, Invalid);
    // Neither "first" nor "second" may leak out beside the error.
    EXPECT_FALSE(answer->Responses[0]->Data);
    ASSERT_TRUE(answer->Responses[0]->Error);
    EXPECT_EQ(answer->Responses[0]->Error->Code, ParseError);
    EXPECT_EQ(answer->Responses[1]->Result, Ok);
    EXPECT_EQ(answer->Responses[1]->Data, std::optional<std::string>(R"("two")"));
}

// One batch answer that fails as a whole. Position i of calls belongs to the request with id i +
// 1.
struct RefusedBatchCase {
    const char* name;
    Scripted answer;
    // Per call (ids 1, 2, 3): the result and the error code it ends with.
    std::vector<std::pair<JsonRpcResult, std::int32_t>> calls;
};

class JsonRpcRefusedBatchTest : public JsonRpcAnswersTest, public ::testing::WithParamInterface<RefusedBatchCase> {};

// A batch refused as a whole still answers every call with an error record, the server's
// own where it sent one, and the error observer hears each of them.
TEST_P(JsonRpcRefusedBatchTest, EveryCallGetsAnErrorAndTheObserverHearsIt) {
    std::vector<std::int32_t> observed;
    HandlerPtr observer;
    const std::int64_t observerId = client.RegisterErrorObserver(
        [&](const std::optional<std::string>&, const std::optional<Data::JsonRpcError>& error) {
            // A missing error is recorded as 0, a code no row expects, so it shows up as a
            // mismatch in the final comparison.
            observed.push_back(error ? error->Code : 0);
        },
        observer);
    Script(GetParam().answer);
    const auto answer = Batch({Data::JsonRpcRequest{1, "a", std::nullopt}, Data::JsonRpcRequest{2, "b", std::nullopt},
                               Data::JsonRpcRequest{3, "c", std::nullopt}});
    // Done before the first ASSERT, which can leave the test early: the observer writes to a local
    // vector and must not stay registered once that is gone.
    client.UnregisterErrorObserver(observerId);
    observer->Dispose();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Result, Data::JsonRpcBatchResult::RUVO_JSON_RPC_BATCH_RESULT_ERROR);
    ASSERT_EQ(answer->Responses.size(), GetParam().calls.size());
    std::vector<std::int32_t> codes;
    for (std::size_t i = 0; i < GetParam().calls.size(); ++i) {
        const auto& response = answer->Responses[i];
        // Checked before the error is dereferenced below; the index in the message tells which
        // call failed.
        ASSERT_TRUE(response && response->Error) << i;
        EXPECT_EQ(response->Id, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(response->Result, GetParam().calls[i].first) << i;
        EXPECT_EQ(response->Error->Code, GetParam().calls[i].second) << i;
        EXPECT_FALSE(response->Data);
        codes.push_back(response->Error->Code);
    }
    // Compares order and number as well as values: one notification per call, in request order.
    // For the first row both lists are -32001, -32002, -32000.
    EXPECT_EQ(observed, codes);
}

// The code the client gives a call when the HTTP status is a failure and the body holds no error
// for that call.
constexpr std::int32_t HttpFailure = -32000;
// A single object where a batch would expect an array. Its null id ties it to no particular call,
// so the error is handed to all of them.
const std::string ServersBatchError = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})";

// The first row lists the error for id 2 before that for id 1 and omits id 3: the first two calls
// get their own errors by id, and the third falls back to -32000. In the last three rows one
// malformed token spoils the whole body, so even call 2 with its valid result 2 ends in -32700.
INSTANTIATE_TEST_SUITE_P(
    Batches, JsonRpcRefusedBatchTest,
    ::testing::Values(
        RefusedBatchCase{"Status500WithAnArrayOfErrors",
                         {500, R"([{"jsonrpc":"2.0","id":2,"error":{"code":-32002,"message":"b"}},)"
                               R"({"jsonrpc":"2.0","id":1,"error":{"code":-32001,"message":"a"}}])"},
                         {{RpcError, -32001}, {RpcError, -32002}, {Invalid, HttpFailure}}},
        RefusedBatchCase{"Status500WithOneErrorObject", {500, ServersBatchError},
                         {{RpcError, -32600}, {RpcError, -32600}, {RpcError, -32600}}},
        RefusedBatchCase{"Status200WithOneErrorObject", {200, ServersBatchError},
                         {{RpcError, -32600}, {RpcError, -32600}, {RpcError, -32600}}},
        RefusedBatchCase{"Status500WithoutAnRpcError", {500, "oops"},
                         {{Invalid, HttpFailure}, {Invalid, HttpFailure}, {Invalid, HttpFailure}}},
        RefusedBatchCase{"AnInvalidNumberInOneElement", {200, R"([{"jsonrpc":"2.0","id":1-2,"result":1}])"},
                         {{Invalid, ParseError}, {Invalid, ParseError}, {Invalid, ParseError}}},
        RefusedBatchCase{"ALeadingZeroInOneResult", {200, R"([{"jsonrpc":"2.0","id":1,"result":01}])"},
                         {{Invalid, ParseError}, {Invalid, ParseError}, {Invalid, ParseError}}},
        RefusedBatchCase{"AnInvalidStringInOneElement",
                         {200, R"([{"jsonrpc":"2.0","id":1,"result":"\x"},{"jsonrpc":"2.0","id":2,"result":2}])"},
                         {{Invalid, ParseError}, {Invalid, ParseError}, {Invalid, ParseError}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
