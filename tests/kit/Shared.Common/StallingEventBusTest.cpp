/*
 * Checks a bus wrapper that queues published events while blocked and delivers them once the last
 * block is lifted. Blocks are counted, so each BlockOnce needs its own UnBlockOnce, and the one
 * that brings the count to zero drains the queue. Handlers write to a journal that shows what
 * arrived and in which order. The global context matters for failures, which are logged through
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "KitLogCapture.hpp"
#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/EventBus/EventBus.hpp"
#include "Vesk/Shared/Common/EventBus/StallingEventBus.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::EventBusNs;
using namespace Vesk::Shared::Common::EventBusNs::DelayedEventBus;
using ::testing::ElementsAre;

namespace {

struct Loaded : IEvent {
    explicit Loaded(std::string name) : name(std::move(name)) {}
    std::string name;
};
struct Saved : IEvent {
    explicit Saved(std::string name) : name(std::move(name)) {}
    std::string name;
};

class StallingEventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        inner_ = std::make_shared<EventBus>();
        stalling_ = WithEventsStalling(inner_);
        stalling_->Subscribe<Loaded>([this](const Loaded& e) { journal_.push_back("loaded " + e.name); });
        stalling_->Subscribe<Saved>([this](const Saved& e) { journal_.push_back("saved " + e.name); });
    }
    // One test installs a global context, which must not reach the next test.
    void TearDown() override { GlobalContext::Set(nullptr); }

    std::vector<std::string> journal_;
    std::shared_ptr<EventBus> inner_;
    std::shared_ptr<StallingEventBus> stalling_;
};

}  // namespace

TEST_F(StallingEventBusTest, BlocksAreCountedAndTheLastUnblockDeliversInPublishOrder) {
    stalling_->BlockOnce();
    stalling_->BlockOnce();
    stalling_->Publish(Loaded("a"));
    {
        Saved temporary("b");
        stalling_->Publish(temporary);  // the queue keeps its own copy
    }
    // The count drops from 2 to 1, so the result is false, nothing is delivered, and "c" queues
    // behind "a" and "b".
    EXPECT_FALSE(stalling_->UnBlockOnce());
    stalling_->Publish(Loaded("c"));
    EXPECT_TRUE(journal_.empty());

    EXPECT_TRUE(stalling_->UnBlockOnce());
    EXPECT_THAT(journal_, ElementsAre("loaded a", "saved b", "loaded c"));

    try {
        // The count is already 0, so this is an error. It leaves the bus unblocked, and "d" below
        // is delivered at once.
        stalling_->UnBlockOnce();
        FAIL() << "expected InvalidOperationException";
    } catch (const Runtime::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Blocking/Unblocking count miss-match");
    }
    EXPECT_FALSE(stalling_->IsBlocking());
    stalling_->Publish(Loaded("d"));
    EXPECT_EQ(journal_.back(), "loaded d");
}

TEST_F(StallingEventBusTest, DisposingTheHandleTwiceUnblocksOnce) {
    stalling_->BlockOnce();
    // The count is now 2. The first Dispose lowers it to 1; if the second counted too, it would
    // release the direct block above.
    const auto handle = BlockOnceWithHandle(stalling_);
    handle->Dispose();
    handle->Dispose();
    EXPECT_TRUE(stalling_->IsBlocking());
    EXPECT_TRUE(stalling_->UnBlockOnce());
}

TEST_F(StallingEventBusTest, AFailingQueuedPublishIsLoggedAndTheDrainGoesOn) {
    auto context = std::make_shared<AppContextNs::GameContext>();
    const auto log = std::make_shared<KitTest::CapturingLogWriter>();
    context->RegisterService(std::static_pointer_cast<Logging::ILogWriter>(log));
    GlobalContext::Set(context);
    // The fixture's handler subscribed earlier, so it records "loaded bad" before this one throws.
    stalling_->Subscribe<Loaded>([](const Loaded& e) {
        if (e.name == "bad") {
            throw std::runtime_error("bad load");
        }
    });

    stalling_->BlockOnce();
    stalling_->Publish(Loaded("bad"));
    stalling_->Publish(Saved("after"));
    EXPECT_TRUE(stalling_->UnBlockOnce());

    EXPECT_THAT(journal_, ElementsAre("loaded bad", "saved after"));
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].level, Logging::LoggingLevel::Error);
    EXPECT_EQ(KitTest::WhatOf(log->entries[0].exception), "bad load");
}

TEST_F(StallingEventBusTest, AHandlerThatBlocksAgainStopsTheDrain) {
    // The drain starts with the count at 0 and this handler raises it to 1, so "later" stays
    // queued until the next unblock.
    stalling_->Subscribe<Loaded>([this](const Loaded& e) {
        if (e.name == "reblock") {
            stalling_->BlockOnce();
        }
    });
    stalling_->BlockOnce();
    stalling_->Publish(Loaded("reblock"));
    stalling_->Publish(Saved("later"));
    // True reports that this call reached zero, even though a handler has blocked the bus again by
    // the time it returns.
    EXPECT_TRUE(stalling_->UnBlockOnce());
    EXPECT_THAT(journal_, ElementsAre("loaded reblock"));
    EXPECT_TRUE(stalling_->UnBlockOnce());
    EXPECT_THAT(journal_, ElementsAre("loaded reblock", "saved later"));
}
