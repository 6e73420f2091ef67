#include <gmock/gmock.h>
#include "ruvo_direct_message.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/DirectMessage/API/DirectMessage.hpp>

#include <cstring>

namespace {

using namespace Vesk::RUVO::DirectMessage;

class DirectMessageTest : public ::testing::Test {
protected:
    void TearDown() override { module.Dispose(); }
    int32_t Deliver(const Marshaling_C_API_DirectMessageMessage* message) const {
        return library.Get<int32_t (*)(const DirectMessageModule*, const Marshaling_C_API_DirectMessageMessage*)>(
            "ruvo_direct_message_standin_deliver")(reinterpret_cast<const DirectMessageModule*>(module.NativeInstancePtr()),
                                                   message);
    }

    // Declared before the module so that it is destroyed after it.
    TestSupport::StandinLibrary library{"libruvo-direct-message"};
    API::DirectMessage module{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

TEST_F(DirectMessageTest, AMessageOfTheSubscribedTypeArrivesCopied) {
    std::vector<std::optional<Data::DirectMessageMessage>> seen;
    API::HandlerPtr handler;
    const std::int64_t id = module.Subscribe(5, [&](const std::optional<Data::DirectMessageMessage>& m) { seen.push_back(m); },
                                             handler);
    char payload[] = "hello";
    const Marshaling_C_API_DirectMessageMessage message{1, 2, 5, payload};
    // Differs from the first message only in its third field, 6 instead of the subscribed 5, so
    // that field alone decides delivery.
    const Marshaling_C_API_DirectMessageMessage other{1, 2, 6, payload};
    EXPECT_EQ(Deliver(&message), 1);
    EXPECT_EQ(Deliver(&other), 0);
    std::strcpy(payload, "xxxxx");  // the record kept its own copy
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::optional<Data::DirectMessageMessage>({1, 2, 5, "hello"})));
    EXPECT_TRUE(module.Unsubscribe(id));
    // The first call removed the subscription, so the same id is refused now.
    EXPECT_FALSE(module.Unsubscribe(id));
    handler->Dispose();
}

TEST_F(DirectMessageTest, AZeroMessageIsNullAndADisposedHandlerHearsNothing) {
    std::vector<std::optional<Data::DirectMessageMessage>> seen;
    API::HandlerPtr handler;
    module.Subscribe(5, [&](const std::optional<Data::DirectMessageMessage>& m) { seen.push_back(m); }, handler);
    API::DirectMessage::RuvoDirectMessageApiSubscribeCallback(nullptr, reinterpret_cast<void*>(handler->Address()));
    ASSERT_EQ(seen.size(), 1u);
    // A null message is not dropped: the callback runs with an empty optional, so subscribers have
    // to check before reading.
    EXPECT_FALSE(seen[0]);
    handler->Dispose();
    const Marshaling_C_API_DirectMessageMessage message{1, 2, 5, "late"};
    Deliver(&message);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DirectMessageTest, DisablingStopsDelivery) {
    EXPECT_TRUE(module.IsEnabled());
    module.SetEnabled(false);
    EXPECT_FALSE(module.IsEnabled());
    API::HandlerPtr handler;
    int calls = 0;
    module.Subscribe(1, [&](const std::optional<Data::DirectMessageMessage>&) { ++calls; }, handler);
    // The third field matches the subscribed type 1, so the 0 below comes from the module being
    // disabled and not from a mismatch.
    const Marshaling_C_API_DirectMessageMessage message{0, 0, 1, nullptr};
    EXPECT_EQ(Deliver(&message), 0);
    EXPECT_EQ(calls, 0);
    handler->Dispose();
}

}  // namespace
