// The binding's own rules, driven through the stand-in and its static entries directly.
#include <gmock/gmock.h>
#include "ruvo_http.h"

#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include "HttpTestSupport.hpp"

namespace {

using namespace Vesk::RUVO::Http;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType;
using API::HandlerPtr;

// The library takes the deleter as a plain function pointer, which cannot capture a fixture, so
// its record is kept in globals. SetUp resets them for the next test.
int deleterCalls = 0;
void* deletedPointer = nullptr;
// Frees nothing, because the chunks in these tests are local arrays. It counts the calls and keeps
// the last pointer.
void CountingDeleter(void* data) {
    ++deleterCalls;
    deletedPointer = data;
}

class HttpModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        deleterCalls = 0;
        deletedPointer = nullptr;
        // Exceptions raised inside a native callback end up here and not in the test. The handler
        // captures the fixture, so TearDown must clear it before the fixture goes away.
        NativeAllocationsManager::SetCallbackExceptionExitHandler([this](std::exception_ptr error, const std::string& info) {
            failures.push_back(info);
            try {
                // An exception_ptr gives access to its text only by being thrown again. The catch
                // below covers types derived from std::exception.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failureTexts.push_back(e.what());
            }
        });
    }
    void TearDown() override {
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        module.Dispose();
    }

    // A handler with both request callbacks registered: a send the library refuses (no
    // request) leaves it registered for the caller.
    HandlerPtr RefusedSend() {
        // The null request is what makes the send fail. The handler stays usable, so a test can
        // call the static entries by hand with no transfer running beside them.
        HandlerPtr handler;
        std::int64_t id = 0;
        EXPECT_FALSE(module.Send(std::nullopt, std::nullopt, recorder.OnResponse(), recorder.OnProgress(), id,
                                 TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER, handler));
        EXPECT_EQ(id, -1);
        return handler;
    }
    // The address stands for the handler in the static callbacks, which receive it back as an
    // untyped pointer. It must be taken while the handler is still alive.
    void* UserData(const HandlerPtr& handler) const {
        return reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler));
    }

    TestHttp::HttpStandin standin;
    API::Http module{nullptr, nullptr, nullptr, Data::HttpConstants::HttpDefaultConfig()};
    TestHttp::Recorder recorder;
    std::vector<std::string> failures;
    std::vector<std::string> failureTexts;
};

// The array holds seven bytes with its closing zero; the size of 6 leaves that zero out of the
// delivered text. The second call passes the same pointer with size 0, and it still has to be
// handed back, hence two deleter calls.
TEST_F(HttpModuleTest, ADeliveredChunkArrivesAsItsBytesAndGoesBackToItsDeleterOnce) {
    const HandlerPtr handler = RefusedSend();
    char chunk[] = "abcdef";
    API::Http::RuvoHttpApiSendProgressCallback(7, UserData(handler), chunk, 6, &CountingDeleter);
    API::Http::RuvoHttpApiSendProgressCallback(7, UserData(handler), chunk, 0, &CountingDeleter);
    EXPECT_EQ(recorder.body, "abcdef");
    EXPECT_EQ(recorder.chunks, 2);  // the size-0 chunk arrives as an empty array
    EXPECT_EQ(deleterCalls, 2);
    EXPECT_EQ(deletedPointer, chunk);
    handler->Dispose();
}

TEST_F(HttpModuleTest, AChunkWithNoHandlerOrNoProgressCallbackStillGoesBackOnce) {
    char chunk[] = "x";
    // Three ways to have nobody to deliver to, each raising the deleter count by one: an address
    // that belongs to no handler, a listener's handler that has no progress callback, and a
    // handler already disposed.
    API::Http::RuvoHttpApiSendProgressCallback(1, reinterpret_cast<void*>(12345), chunk, 1, &CountingDeleter);
    EXPECT_EQ(deleterCalls, 1);
    HandlerPtr listener;
    module.Subscribe([](std::int64_t, Data::HttpEventType, Data::HttpStatusCode, const std::optional<std::string>&) {},
                     listener);
    API::Http::RuvoHttpApiSendProgressCallback(1, UserData(listener), chunk, 1, &CountingDeleter);
    EXPECT_EQ(deleterCalls, 2);
    const HandlerPtr disposed = RefusedSend();
    void* const userData = UserData(disposed);
    disposed->Dispose();
    API::Http::RuvoHttpApiSendProgressCallback(1, userData, chunk, 1, &CountingDeleter);
    EXPECT_EQ(deleterCalls, 3);
    EXPECT_EQ(recorder.chunks, 0);
    // A chunk with no receiver is an ordinary case, not an error, so the failure path must stay
    // silent.
    EXPECT_TRUE(failures.empty());
    listener->Dispose();
}

TEST_F(HttpModuleTest, AChunkPastTwoGigabytesIsRefusedUnreadAndStillGoesBack) {
    const HandlerPtr handler = RefusedSend();
    char small[1] = {'z'};  // the size claims far more: nothing may be read
    // The size is 2^31, one more than the largest signed 32-bit length of 2147483647. The array
    // really holds one byte, so copying before checking the length would read far outside it.
    API::Http::RuvoHttpApiSendProgressCallback(3, UserData(handler), small, 2147483648ull, &CountingDeleter);
    EXPECT_EQ(recorder.chunks, 0);
    EXPECT_EQ(deleterCalls, 1);
    ASSERT_EQ(failures, std::vector<std::string>{"Http.RuvoHttpApiSendProgressCallback"});
    EXPECT_EQ(failureTexts.at(0), "Array data is out of range. Length 2147483648, max length 2147483647");
    handler->Dispose();
}

// The callback still runs without a response record, and the id and connection status must arrive
// as given.
TEST_F(HttpModuleTest, AResponsePointerOfZeroDeliversNoRecord) {
    const HandlerPtr handler = RefusedSend();
    API::Http::RuvoHttpApiSendResponseCallback(9, UserData(handler), RUVO_HTTP_CONNECTION_CLOSED, nullptr);
    ASSERT_EQ(recorder.responses, 1);
    EXPECT_EQ(recorder.responseIds.at(0), 9);
    EXPECT_EQ(recorder.connection, Data::HttpConnectionStatus::RUVO_HTTP_CONNECTION_CLOSED);
    EXPECT_FALSE(recorder.response);
    handler->Dispose();
}

TEST_F(HttpModuleTest, AnUnreadableResponseReachesTheFailurePathAndNoCallback) {
    const HandlerPtr handler = RefusedSend();
    Marshaling_C_API_HttpResponse native{};
    // 0xFFFFFFFF is 4294967295, past the signed range, so the conversion of the record fails. That
    // happens before the user's callback is called, so the recorder sees no response and the
    // failure carries the name of the entry.
    native.headerCount = 0xFFFFFFFFu;
    API::Http::RuvoHttpApiSendResponseCallback(9, UserData(handler), RUVO_HTTP_CONNECTION_OPEN, &native);
    EXPECT_EQ(recorder.responses, 0);
    EXPECT_EQ(failures, std::vector<std::string>{"Http.RuvoHttpApiSendResponseCallback"});
    handler->Dispose();
}

// The two calls differ in the url alone: a null pointer must become an empty optional and not an
// empty string. The raw 404 arrives as the matching enum value.
TEST_F(HttpModuleTest, AListenerEventWithNoUrlDeliversANullUrl) {
    HandlerPtr listener;
    std::vector<std::optional<std::string>> urls;
    module.Subscribe([&](std::int64_t, Data::HttpEventType type, Data::HttpStatusCode status,
                         const std::optional<std::string>& url) {
        EXPECT_EQ(type, Data::HttpEventType::EVENT_TYPE_RESPONSE_FAILED);
        EXPECT_EQ(status, Data::HttpStatusCode::RUVO_HTTP_STATUS_NOT_FOUND);
        urls.push_back(url);
    }, listener);
    API::Http::RuvoHttpApiSubscribeListenerCallback(4, UserData(listener), EVENT_TYPE_RESPONSE_FAILED, 404, nullptr);
    API::Http::RuvoHttpApiSubscribeListenerCallback(4, UserData(listener), EVENT_TYPE_RESPONSE_FAILED, 404, "u");
    EXPECT_EQ(urls, (std::vector<std::optional<std::string>>{std::nullopt, "u"}));
    listener->Dispose();
}

TEST_F(HttpModuleTest, UnsubscribeAndCancelAnswerTheLibrarysThirtyTwoBitBoolean) {
    HandlerPtr listener;
    const std::int64_t id = module.Subscribe(
        [](std::int64_t, Data::HttpEventType, Data::HttpStatusCode, const std::optional<std::string>&) {}, listener);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(module.Unsubscribe(id));
    EXPECT_FALSE(module.Unsubscribe(id));
    // No request was given this id, so there is nothing to cancel and the answer is false, without
    // an exception.
    EXPECT_FALSE(module.Cancel(424242));
    listener->Dispose();
}

TEST_F(HttpModuleTest, ANullInstanceThrowsTheModuleText) {
    // Affects the next instance to be created. The fixture's own module already exists at this
    // point, so the failure falls on the one built below.
    standin.library.Get<void (*)()>("ruvo_http_standin_fail_next_instantiate")();
    try {
        API::Http failing(nullptr, nullptr, nullptr, Data::HttpConfig(0));
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Http Module.");
    }
}

TEST_F(HttpModuleTest, DisposeFreesTheInstanceOnceAndLaterCallsThrow) {
    const auto frees = standin.library.Get<std::int32_t (*)()>("ruvo_http_standin_free_count");
    // The counter belongs to the library and may already include instances freed by earlier tests,
    // so the test compares with a starting value. TearDown disposes the module once more, which
    // must be harmless too.
    const std::int32_t before = frees();
    module.Dispose();
    module.Dispose();
    EXPECT_EQ(frees(), before + 1);
    EXPECT_THROW(module.Cancel(1), Runtime::ObjectDisposedException);
}

}  // namespace
