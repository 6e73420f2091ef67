#include <gmock/gmock.h>
#include "ruvo_livetask.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Livetask/API/Livetask.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

namespace {

using namespace Vesk::RUVO::Livetask;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Arguments = std::vector<Data::LivetaskCallbackArgument>;

class LivetaskTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The exit handler is set through a static call and captures a test's locals by reference,
        // so it must not outlast the test.
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        module.Dispose();
    }
    void Queue(const char* name, const std::vector<const char*>& arguments) const {
        library.Get<void (*)(const LivetaskModule*, const char*, const char* const*, uint64_t)>("ruvo_livetask_standin_queue")(
            reinterpret_cast<const LivetaskModule*>(module.NativeInstancePtr()), name, arguments.data(), arguments.size());
    }

    // Declared before the module so that it is destroyed after it.
    TestSupport::StandinLibrary library{"libruvo-livetask"};
    API::Livetask module{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

TEST_F(LivetaskTest, AFetchedTaskReachesItsHandlerWithItsArgumentsInOrder) {
    std::vector<Arguments> calls;
    API::HandlerPtr handler;
    const std::int64_t id =
        module.RegisterHandlerLivetask(std::string("grant"), [&](const Arguments& a) { calls.push_back(a); }, handler);
    EXPECT_GT(id, 0);
    Queue("grant", {"coins", "100"});
    // No handler is registered for this name, so only two of the three queued tasks arrive.
    Queue("other", {"x"});
    Queue("grant", {});
    EXPECT_TRUE(calls.empty());  // nothing before the fetch
    module.FetchLivetaskMessages();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Arguments{{"coins"}, {"100"}}));
    EXPECT_TRUE(calls[1].empty());  // a call with no arguments: an empty array
    EXPECT_TRUE(module.UnregisterHandler(id));
    EXPECT_FALSE(module.UnregisterHandler(id));
    handler->Dispose();
}

TEST_F(LivetaskTest, ACountPastTheSignedRangeIsRefusedWithItsTextAndNoCall) {
    std::vector<std::string> failures;
    NativeAllocationsManager::SetCallbackExceptionExitHandler([&](std::exception_ptr error, const std::string& info) {
        failures.push_back(info);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            failures.push_back(e.what());
        }
    });
    int calls = 0;
    API::HandlerPtr handler;
    module.RegisterHandlerLivetask(std::string("t"), [&](const Arguments&) { ++calls; }, handler);
    // Only one element exists behind the pointer, so the huge count must be refused before the
    // array is walked.
    const Marshaling_C_API_LivetaskCallbackArgument one{"a"};
    API::Livetask::RuvoLivetaskApiRegisterHandlerLivetaskHandler(&one, 2147483648ull, reinterpret_cast<void*>(handler->Address()));
    EXPECT_EQ(calls, 0);
    // The hook pushes the entry's name first and the exception's text second, which gives this
    // order.
    EXPECT_EQ(failures, (std::vector<std::string>{"Livetask.RuvoLivetaskApiRegisterHandlerLivetaskHandler",
                                                  "Array arguments is out of range. Length 2147483648, max length 2147483647"}));
    handler->Dispose();
}

TEST_F(LivetaskTest, ACallAfterTheHandlerWasDisposedIsDroppedUnread) {
    int calls = 0;
    API::HandlerPtr handler;
    module.RegisterHandlerLivetask(std::string("t"), [&](const Arguments&) { ++calls; }, handler);
    // Taken before Dispose, as a native caller would still hold it afterwards.
    void* const userData = reinterpret_cast<void*>(handler->Address());
    handler->Dispose();
    // An unreadable pointer: the entry must not touch it.
    API::Livetask::RuvoLivetaskApiRegisterHandlerLivetaskHandler(reinterpret_cast<const Marshaling_C_API_LivetaskCallbackArgument*>(0x10), 3, userData);
    EXPECT_EQ(calls, 0);
}

}  // namespace
