#include <gmock/gmock.h>
#include "ruvo_deeplinks.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Deeplinks/API/Deeplinks.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vesk::RUVO::Deeplinks::Data;
using Vesk::RUVO::Deeplinks::API::Deeplinks;
using Vesk::RUVO::Deeplinks::API::HandlerPtr;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;

constexpr auto Success = DeeplinksExecutionStepOutcome::RUVO_DEEPLINKS_STEP_OUTCOME_SUCCESS;

// A macro, because it has to expand to several constructor arguments at once.
#define NO_DEPENDENCIES nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
                        nullptr, nullptr, nullptr

class DeeplinksTest : public ::testing::Test {
protected:
    // Slots that were handed out but never filled are still null and are skipped. The module goes
    // last, after the handlers registered with it.
    ~DeeplinksTest() override {
        for (auto& handler : handlers_) {
            if (handler) {
                handler->Dispose();
            }
        }
        module_.Dispose();
    }
    // Calls the library directly, so the link comes in from the native side and reaches the module
    // only through its callbacks. A nonzero answer means that the link was accepted, not that its
    // steps have run.
    bool Open(const char* link) const {
        return library.Get<std::int32_t (*)(void*, const char*)>("ruvo_deeplinks_standin_open_link")(
                   reinterpret_cast<void*>(module_.NativeInstancePtr()), link) != 0;
    }
    // Adds an empty slot for a registration to fill. The reference holds only until the next call,
    // because a growing vector may move its elements.
    HandlerPtr& Handler() { return handlers_.emplace_back(); }
    // Turns the four listener callbacks into lines of text, so one comparison covers both content
    // and order. The lambdas keep a reference to the vector, which must therefore outlive the
    // events. A step's name is dereferenced unchecked, so the steps need one; a missing link is
    // written as "<null>".
    void Listen(std::vector<std::string>& events) {
        module_.SubscribeListener([&](Text link) { events.push_back("started " + link.value_or("<null>")); },
                                  [&](DeeplinksExecutionStepInfo info) { events.push_back("executing " + *info.Name); },
                                  [&](DeeplinksExecutionStepInfo info, DeeplinksExecutionStepResult result) {
                                      events.push_back("completed " + *info.Name + " " +
                                                       std::to_string(static_cast<int>(result.Outcome)));
                                  },
                                  [&](Text, DeeplinksDeeplinkResolutionOutcome outcome) {
                                      events.push_back("finished " + std::to_string(static_cast<int>(outcome)));
                                  },
                                  Handler());
    }

    // The library comes first, so it is loaded before the module calls into it and unloaded only
    // after the module is destroyed.
    TestSupport::StandinLibrary library{"libruvo-deeplinks"};
    Deeplinks module_{NO_DEPENDENCIES, Text("1.0")};
    std::vector<HandlerPtr> handlers_;
};

TEST_F(DeeplinksTest, ALinkRunsItsStepsThroughTheHandlersAndTheGettersFindTheParameters) {
    std::vector<std::string> events;
    Listen(events);
    std::int64_t level = 0;
    double speed = 0;
    bool hard = false;
    Text reward;
    Text source;
    // Starts with a value, so the empty result at the end can only come from the getter's answer.
    Text missing("stale");
    module_.RegisterHandler(
        Text("open_level"),
        [&](ExecutionDataPtr data, std::int64_t invocation, std::int64_t callback) {
            events.push_back("handler open_level");
            // The link says "int.level=7", but the parameter is looked up as "level": the prefix
            // gives the type and is not part of the name.
            EXPECT_TRUE(module_.GetConfigurationParamInt(data, Text("level"), level));
            EXPECT_TRUE(module_.GetConfigurationParamDouble(data, Text("speed"), speed));
            EXPECT_TRUE(module_.GetConfigurationParamBool(data, Text("hard"), hard));
            reward = module_.GetConfigurationParamString(data, Text("reward"));
            source = module_.GetContextParam(data, Text("source"));
            // The link supplies "source" as a plain context value, so the same name must not turn
            // up among the server's contexts.
            missing = module_.GetServerContextParam(data, Text("source"));
            // Answers while the handler is still running, whereas "grant" below answers after it
            // has returned. Both ways must move the run forward.
            module_.HandlerInvocationResult(invocation, callback, Success, 0, std::nullopt);
        },
        Handler());
    std::int64_t pendingInvocation = 0;
    std::int64_t pendingCallback = 0;
    module_.RegisterHandler(Text("grant"),
                            [&](ExecutionDataPtr, std::int64_t invocation, std::int64_t callback) {
                                events.push_back("handler grant");
                                pendingInvocation = invocation;  // answered after the call
                                pendingCallback = callback;
                            },
                            Handler());
    // Each path segment after the host becomes a step, here "open_level" and then "grant"; the
    // query carries the parameters.
    ASSERT_TRUE(Open("tiles://link/open_level/grant?int.level=7&double.speed=1.5&bool.hard=true&reward=coins&ctx.source=mail"));
    EXPECT_TRUE(events.empty());  // waits for processing to be enabled
    module_.EnableDeeplinksProcessing();
    // Relies on both handlers having run inside EnableDeeplinksProcessing. Otherwise the ids would
    // still be 0 and the answer would match no pending step.
    module_.HandlerInvocationResult(pendingInvocation, pendingCallback, Success, 0, Text("done"));
    // ElementsAre demands these entries and no others, in this order. "executing grant" may come
    // only after "completed open_level 0", so the steps do not overlap.
    EXPECT_THAT(events, ::testing::ElementsAre("started tiles://link/open_level/grant?int.level=7&double.speed=1.5&bool.hard="
                                               "true&reward=coins&ctx.source=mail",
                                               "executing open_level", "handler open_level", "completed open_level 0",
                                               "executing grant", "handler grant", "completed grant 0", "finished 0"));
    EXPECT_EQ(level, 7);
    EXPECT_DOUBLE_EQ(speed, 1.5);
    EXPECT_TRUE(hard);
    EXPECT_EQ(reward, Text("coins"));
    EXPECT_EQ(source, Text("mail"));
    EXPECT_EQ(missing, std::nullopt);
}

TEST_F(DeeplinksTest, AStepWithoutAHandlerEndsTheRunWithAnError) {
    std::vector<std::string> events;
    Listen(events);
    // Enabled before the link is opened this time, so the whole run takes place inside Open.
    module_.EnableDeeplinksProcessing();
    ASSERT_TRUE(Open("tiles://link/unknown"));
    // The step still reports "executing" before it completes with 3, and the run ends with 1 where
    // the successful run above ended with 0.
    EXPECT_THAT(events, ::testing::ElementsAre("started tiles://link/unknown", "executing unknown", "completed unknown 3",
                                               "finished 1"));
    EXPECT_FALSE(Open("not a link"));
}

TEST_F(DeeplinksTest, GettersAnswerNullAgainstEmptyAndKeepTheValueWhenNothingIsWritten) {
    auto data = std::make_shared<DeeplinksExecutionData>();
    data->Configurations.push_back(std::make_shared<DeeplinksExecutionDataConfigurationParam>(
        Text("empty"), DeeplinksTypedParamType::RUVO_DEEPLINKS_TYPED_PARAM_STRING,
        std::make_shared<DeeplinksTypedValue>(Text(""), 0, 0, false)));
    // A parameter that holds an empty string must stay distinct from one that is not there, which
    // gives nullopt, as does null data.
    EXPECT_EQ(module_.GetConfigurationParamString(data, Text("empty")), Text(""));
    EXPECT_EQ(module_.GetConfigurationParamString(data, Text("none")), std::nullopt);
    EXPECT_EQ(module_.GetConfigurationParamString(nullptr, Text("empty")), std::nullopt);
    // Set to true because a getter that wrote a default of false would otherwise go unnoticed; 42
    // below serves the same purpose.
    bool value = true;
    EXPECT_FALSE(module_.GetConfigurationParamBool(data, Text("none"), value));
    EXPECT_TRUE(value);
    std::int64_t number = 42;
    EXPECT_FALSE(module_.GetConfigurationParamInt(nullptr, Text("none"), number));
    EXPECT_EQ(number, 42);
}

TEST_F(DeeplinksTest, ANullExecutionDataReachesTheHandlerAsNullWithBothIds) {
    HandlerPtr& handler = Handler();
    std::vector<std::string> calls;
    module_.RegisterHandler(Text("h"),
                            [&](ExecutionDataPtr data, std::int64_t a, std::int64_t b) {
                                calls.push_back(std::string(data ? "data" : "null") + " " + std::to_string(a) + " " +
                                                std::to_string(b));
                            },
                            handler);
    // The static callback finds its handler through this address, so the test can call it without
    // opening a link.
    void* const userData = reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler));
    Deeplinks::RuvoDeeplinksApiRegisterHandlerHandler(nullptr, 5, 6, userData);
    Marshaling_C_API_DeeplinksExecutionData bad{};
    // The other fields are zero, so the negative count is the only thing the reader can object to.
    bad.contextsCount = -1;
    std::vector<std::string> failures;
    // Receives exceptions thrown inside a native callback, which must not travel on into C code.
    // The text joins the callback's name with the message.
    NativeAllocationsManager::SetCallbackExceptionExitHandler([&](std::exception_ptr error, const std::string& info) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            failures.push_back(info + ": " + e.what());
        }
    });
    Deeplinks::RuvoDeeplinksApiRegisterHandlerHandler(&bad, 1, 2, userData);
    // Must happen before the test returns, because the lambda refers to the local vector of
    // failures.
    NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    // Only the first call arrives: the bad count fails during reading, before the handler could
    // see ids 1 and 2.
    EXPECT_THAT(calls, ::testing::ElementsAre("null 5 6"));
    EXPECT_THAT(failures, ::testing::ElementsAre("Deeplinks.RuvoDeeplinksApiRegisterHandlerHandler: Array contexts length is "
                                                 "out of range. Length: -1, max length: 2147483647"));
}

TEST(DeeplinksRecords, EmptyDataIsFortyEightBytesWithCountsZeroAndPointersAtTheSectionsEnd) {
    const DeeplinksExecutionData data;
    MultiLevelStructAllocator allocator;
    const auto address = data.MarshalingAllocMemory(allocator);
    const auto* native = reinterpret_cast<const Marshaling_C_API_DeeplinksExecutionData*>(address);
    // The bare record takes 48 bytes. With no entries to store, the array pointers are not null
    // but point just behind it.
    const auto* end = reinterpret_cast<const unsigned char*>(address) + 48;
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(native->configurations), end);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(native->serverProvidedContexts), end);
    EXPECT_EQ(native->contextsCount, 0);
    // Has to run before the allocator is disposed, since the record lives in the allocator's
    // memory.
    EXPECT_EQ(*DeeplinksExecutionData::MarshalingReader::GetInstance(address), data);
    allocator.Dispose();
}

TEST(DeeplinksRecords, NullConfigurationsAreSkippedAndEveryValueFieldRoundTrips) {
    DeeplinksExecutionData data;
    const auto p1 = std::make_shared<DeeplinksExecutionDataConfigurationParam>(
        Text("n"), DeeplinksTypedParamType::RUVO_DEEPLINKS_TYPED_PARAM_INTEGER,
        std::make_shared<DeeplinksTypedValue>(Text("s"), 9, 2.5, true));
    const auto p2 = std::make_shared<DeeplinksExecutionDataConfigurationParam>(
        std::nullopt, DeeplinksTypedParamType::RUVO_DEEPLINKS_TYPED_PARAM_BOOL, std::make_shared<DeeplinksTypedValue>());
    // The null in the middle takes no slot: three list items become two native ones, with p2 at
    // index 1.
    data.Configurations = {p1, nullptr, p2};
    MultiLevelStructAllocator allocator;
    const auto address = data.MarshalingAllocMemory(allocator);
    const auto* native = reinterpret_cast<const Marshaling_C_API_DeeplinksExecutionData*>(address);
    ASSERT_EQ(native->configurationsCount, 2);
    EXPECT_EQ(native->configurations[0].value.b, 1);
    // A missing name is written as a null pointer, not as an empty string.
    EXPECT_EQ(native->configurations[1].name, nullptr);
    const auto back = DeeplinksExecutionData::MarshalingReader::GetInstance(address);
    DeeplinksExecutionData expected;
    // The skipped null leaves no trace in native memory, so the list read back can only equal one
    // without it.
    expected.Configurations = {p1, p2};
    // The reader creates new objects, so equality has to compare contents and not the shared
    // pointers.
    EXPECT_EQ(*back, expected);
    EXPECT_EQ(back->GetHashCode(), expected.GetHashCode());
    allocator.Dispose();
}

TEST(DeeplinksRecords, NanEqualsNanAndBothZerosHashAlike) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DeeplinksTypedValue(std::nullopt, 1, nan, false), DeeplinksTypedValue(std::nullopt, 1, nan, false));
    EXPECT_EQ(DeeplinksTypedValue(std::nullopt, 1, 0.0, false), DeeplinksTypedValue(std::nullopt, 1, -0.0, false));
    EXPECT_EQ(DeeplinksTypedValue(std::nullopt, 1, 0.0, false).GetHashCode(),
              DeeplinksTypedValue(std::nullopt, 1, -0.0, false).GetHashCode());
}

TEST(DeeplinksRecords, AConfigurationWithoutItsValueThrowsBeforeAnythingIsAllocated) {
    DeeplinksExecutionData data;
    data.Configurations.push_back(std::make_shared<DeeplinksExecutionDataConfigurationParam>());
    MultiLevelStructAllocator allocator;
    EXPECT_THROW((void)data.MarshalingAllocMemory(allocator), Runtime::NullReferenceException);
    // An address of 0 shows that the missing value was noticed before any native memory was
    // requested.
    EXPECT_EQ(allocator.Address(), 0);
}

TEST(DeeplinksModule, ANullInstanceThrowsTheModulesText) {
    TestSupport::StandinLibrary library{"libruvo-deeplinks"};
    // Has to come before the constructor, since it affects the next instantiation only.
    library.Get<void (*)()>("ruvo_deeplinks_standin_fail_next_instantiate")();
    try {
        Deeplinks module(NO_DEPENDENCIES, Text("1.0"));
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Deeplinks Module.");
    }
}

}  // namespace
