// The WebSocket transport over loopback: handshake, frames in and out, the heartbeat on
// an injected clock and the close handshake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "LoopbackClient.hpp"
#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocketFrame.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocketServer.hpp"

namespace Vesk::VeskConsole {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using VeskTest::Frame;
using VeskTest::Inbox;
using VeskTest::LoopbackClient;

// The handler copies the payload into a string, so the test thread can still read it after the
// handler has returned. Binary payloads land in the same field; isText alone tells the two kinds
// apart.
struct Message {
    std::string text;
    bool isText = false;
};

// Each test gets its own server on loopback. Server threads run the handlers and push what they
// see into the inboxes, while the test thread waits on those. Time stands still until a test adds
// to now_ and calls Tick().
class WebSocketTest : public ::testing::Test {
protected:
    WebSocketTest() {
        // The clock belongs to the WebSocket class, not to one server, and this lambda captures
        // the fixture. It goes in before the server exists and has to be taken out before the
        // fixture is gone.
        WebSocket::SetClock([this] { return now_.load(); });
        WebSocketServer::Settings settings;
        // Port 0 lets the system pick a free port, so runs side by side do not collide; clients
        // ask BoundPort() for the real one.
        settings.Port = 0;
        server_ = std::make_unique<WebSocketServer>(settings);
        // Guarded like the close handler: the pool thread that answered the handshake may
        // still be in here when a test that only read the answer ends.
        auto& requests = server_->GetDispatcher()->OnSocketRequest;
        // The guard is captured by value: a late call still finds a living guard object after the
        // fixture is destroyed. The fixture's members are touched only inside Run.
        requests.push_back([this, guard = guard_](const std::shared_ptr<WebSocket>& ws) {
            guard->Run([&] {
                // Set before Accept(), because the client may send its first frame as soon as it
                // has the handshake answer.
                ws->SetOnMessage([this, guard](WebSocket&, const std::vector<std::uint8_t>& message, bool isText) {
                    guard->Run([&] { messages_.Push({std::string(message.begin(), message.end()), isText}); });
                });
                ws->Accept();
                // Pushed after Accept(), so a client can have its answer before the socket shows
                // up here. That is why Connect() waits on the inbox as well.
                sockets_.Push(ws);
            });
        });
        server_->GetDispatcher()->OnSocketClose.push_back([this, guard = guard_](const std::shared_ptr<WebSocket>& ws) {
            guard->Run([&] { closed_.Push(ws); });
        });
        // Started last, so no connection can arrive before both handlers are registered.
        server_->Start();
    }
    ~WebSocketTest() override {
        // Sockets still closing on pool threads must not reach this fixture once it goes.
        guard_->Kill();
        // The server goes before the clock is reset, since its sockets may still ask for the time,
        // and that reads now_.
        server_.reset();
        WebSocket::SetClock(nullptr);
    }

    // A connected client whose handshake is done, and the server's socket for it.
    std::pair<std::unique_ptr<LoopbackClient>, std::shared_ptr<WebSocket>> Connect() {
        auto client = std::make_unique<LoopbackClient>(server_->BoundPort());
        client->Send(LoopbackClient::Upgrade("/console/out"));
        client->ReadHead();
        // The inbox keeps earlier sockets, so the nth call waits for n entries and takes index n -
        // 1: the second client waits for 2 and gets index 1. This pairing holds only while clients
        // connect one after another. With too few entries, at() throws instead of reading past the
        // end.
        const auto sockets = sockets_.WaitFor(++connected_);
        return {std::move(client), sockets.at(connected_ - 1)};
    }

    std::shared_ptr<CallbackGuard> guard_ = std::make_shared<CallbackGuard>();
    // Atomic because the test thread moves it while server threads may be reading it through the
    // clock.
    std::atomic<std::int64_t> now_{1'000'000};
    std::unique_ptr<WebSocketServer> server_;
    Inbox<Message> messages_;
    // Shared ownership keeps a socket usable for state checks after the server has dropped it from
    // its list.
    Inbox<std::shared_ptr<WebSocket>> sockets_;
    Inbox<std::shared_ptr<WebSocket>> closed_;
    std::size_t connected_ = 0;
};

TEST(WebSocketAcceptKeyTest, MatchesTheSampleOfTheProtocol) {
    EXPECT_EQ(WebSocket::AcceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST_F(WebSocketTest, TheHandshakeAnswersTheAcceptKeyOfTheRequest) {
    LoopbackClient client(server_->BoundPort());
    client.Send(LoopbackClient::Upgrade("/console/out"));
    // The same answer as in the key test above, so this relies on Upgrade() sending that sample
    // key. The trailing line break makes sure nothing follows the value.
    EXPECT_THAT(client.ReadHead(), HasSubstr("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"));
}

TEST_F(WebSocketTest, AMaskedTextFrameReachesTheReceiverAsText) {
    auto [client, ws] = Connect();
    client->Send(LoopbackClient::ClientFrame(1, "abc"));
    const auto got = messages_.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "abc");
    EXPECT_TRUE(got[0].isText);
}

TEST_F(WebSocketTest, AHeaderSplitOverTwoReadsIsParsedOnceTheRestArrives) {
    auto [client, ws] = Connect();
    const auto frame = LoopbackClient::ClientFrame(2, "split");
    // The whole frame is 11 bytes: 2 of header, 4 of masking key, 5 of payload. The cut after byte
    // 3 falls inside the key, so the parser has to keep a partial header between reads.
    client->Send(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 3));
    client->Send(std::vector<std::uint8_t>(frame.begin() + 3, frame.end()));
    const auto got = messages_.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "split");
    EXPECT_FALSE(got[0].isText);
}

TEST_F(WebSocketTest, AnUnmaskedFrameIsAnsweredWithClose1002) {
    auto [client, ws] = Connect();
    // The last two arguments are the final-fragment flag and the mask flag; only the mask is
    // missing here.
    client->Send(LoopbackClient::ClientFrame(1, "abc", true, false));
    const std::optional<Frame> close = client->ReadFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    // A close payload starts with the status, high byte first: 0x03EA is 1002. The reason text
    // follows directly.
    EXPECT_EQ(close->Text(), std::string("\x03\xEA") + "No extended protocol negotiated");
    // The close frame shows that the server has already judged the frame, so the inbox is checked
    // without waiting.
    EXPECT_TRUE(messages_.Items().empty());
}

TEST_F(WebSocketTest, ReservedBitsAreAProtocolError) {
    auto [client, ws] = Connect();
    auto frame = LoopbackClient::ClientFrame(1, "abc");
    // Turns the first byte from 0x81 into 0xC1, setting the highest of the three reserved bits.
    // Masking covers only the payload, so the rest of the frame stays valid.
    frame[0] |= 0x40;
    client->Send(frame);
    const std::optional<Frame> close = client->ReadFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_EQ(close->payload.at(1), 0xEA);
}

// Frames a client may not send: each is answered by a close frame with 1002 and nothing
// else (no pong, no message).
struct ProtocolErrorCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
    const char* name;
    // Sent in order on one connection; where there are several, the last one breaks the rule.
    std::vector<std::vector<std::uint8_t>> frames;
};

// WebSocketTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ProtocolErrorTest : public WebSocketTest, public ::testing::WithParamInterface<ProtocolErrorCase> {};

TEST_P(ProtocolErrorTest, IsAnsweredByClose1002) {
    auto [client, ws] = Connect();
    for (const auto& frame : GetParam().frames) client->Send(frame);
    // The first frame back has to be the close; a pong sent before it would show up here as opcode
    // 10.
    const std::optional<Frame> answer = client->ReadFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->opcode, 8);
    ASSERT_GE(answer->payload.size(), 2u);
    EXPECT_EQ(answer->payload[0], 0x03);
    EXPECT_EQ(answer->payload[1], 0xEA);
    EXPECT_TRUE(messages_.Items().empty());
}

// Each case breaks one rule. The 126-byte ping is the smallest that is too long. The long close
// carries a valid status, 2 + 124 = 126 bytes, so only its length is wrong. In the last case the
// second frame starts a new text message while the first still waits for its continuation.
INSTANTIATE_TEST_SUITE_P(
    Frames, ProtocolErrorTest,
    ::testing::Values(
        ProtocolErrorCase{"PingOver125Bytes", {LoopbackClient::ClientFrame(9, std::string(200, 'p'))}},
        ProtocolErrorCase{"PingOf126Bytes", {LoopbackClient::ClientFrame(9, std::string(126, 'p'))}},
        ProtocolErrorCase{"CloseOf126Bytes", {LoopbackClient::ClientFrame(8, "\x03\xE8" + std::string(124, 'c'))}},
        ProtocolErrorCase{"FragmentedPing", {LoopbackClient::ClientFrame(9, "ab", false)}},
        ProtocolErrorCase{"ReservedDataOpCode", {LoopbackClient::ClientFrame(3, "abc")}},
        ProtocolErrorCase{"ReservedControlOpCode", {LoopbackClient::ClientFrame(11, "abc")}},
        ProtocolErrorCase{"ContinuationWithoutStart", {LoopbackClient::ClientFrame(0, "abc")}},
        ProtocolErrorCase{"NewMessageInsideAFragmentedOne",
                          {LoopbackClient::ClientFrame(1, "ab", false), LoopbackClient::ClientFrame(1, "cd")}}),
    [](const ::testing::TestParamInfo<ProtocolErrorCase>& info) { return std::string(info.param.name); });

TEST_F(WebSocketTest, APingIsAnsweredByAPongWithTheSamePayload) {
    auto [client, ws] = Connect();
    // The payload has no zero byte, so the conversion from a C string keeps all four bytes.
    client->Send(LoopbackClient::ClientFrame(9, "\x01\x02\x03\x04"));
    const std::optional<Frame> pong = client->ReadFrame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, 10);
    EXPECT_EQ(pong->Text(), "\x01\x02\x03\x04");
}

// 125 bytes is the most a control frame may carry: still answered, not a protocol error.
TEST_F(WebSocketTest, APingOfExactly125BytesIsAnsweredByAPong) {
    auto [client, ws] = Connect();
    const std::string payload(125, 'p');
    client->Send(LoopbackClient::ClientFrame(9, payload));
    const std::optional<Frame> pong = client->ReadFrame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, 10);
    EXPECT_EQ(pong->Text(), payload);
}

TEST_F(WebSocketTest, ThreeFragmentsMakeOneTextMessage) {
    auto [client, ws] = Connect();
    // Only the first fragment names the type; the others use opcode 0, and only the last has the
    // final flag set. isText must therefore be remembered from the first frame.
    client->Send(LoopbackClient::ClientFrame(1, "one ", false));
    client->Send(LoopbackClient::ClientFrame(0, "two ", false));
    client->Send(LoopbackClient::ClientFrame(0, "three", true));
    const auto got = messages_.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "one two three");
    EXPECT_TRUE(got[0].isText);
}

TEST_F(WebSocketTest, ALargeMessageLeavesInFramesOfAtMostMaxFrameSize) {
    auto [client, ws] = Connect();
    ws->SendAsync(std::string(200'000, 'x'));
    const std::optional<Frame> first = client->ReadFrame();
    const std::optional<Frame> second = client->ReadFrame();
    ASSERT_TRUE(first && second);
    // 200,000 bytes split into 131,072 and the remaining 68,928. The first frame carries the text
    // opcode without the final flag, the second is a continuation that ends the message.
    EXPECT_EQ(first->payload.size(), 131'072u);
    EXPECT_EQ(first->opcode, 1);
    EXPECT_FALSE(first->fin);
    EXPECT_EQ(second->payload.size(), 68'928u);
    EXPECT_EQ(second->opcode, 0);
    EXPECT_TRUE(second->fin);
}

// The pair is the payload length and the header size expected for it. Encoding needs no
// connection, so there is no server here.
class FrameHeaderTest : public ::testing::TestWithParam<std::pair<std::size_t, std::size_t>> {};

TEST_P(FrameHeaderTest, TheLengthDecidesTheHeaderSize) {
    const auto frames = WebSocket::EncodeFrames(std::vector<std::uint8_t>(GetParam().first, 'a'),
                                                WebSocketOpCode::Binary);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size() - GetParam().first, GetParam().second);
    // 0x80 marks the final fragment and 2 is the binary opcode.
    EXPECT_EQ(frames[0][0], 0x82);
}

// Values on both sides of each step: up to 125 the length fits in the second byte, from 126 two
// more bytes hold it (2 + 2), from 65,536 eight more (2 + 8). An empty message still yields one
// frame, of header alone.
INSTANTIATE_TEST_SUITE_P(Lengths, FrameHeaderTest,
                         ::testing::Values(std::pair<std::size_t, std::size_t>{0, 2},
                                           std::pair<std::size_t, std::size_t>{125, 2},
                                           std::pair<std::size_t, std::size_t>{126, 4},
                                           std::pair<std::size_t, std::size_t>{65535, 4},
                                           std::pair<std::size_t, std::size_t>{65536, 10}));

TEST_F(WebSocketTest, SilenceSendsAPingAfter30SecondsAndNoPongStartsClosing12SecondsLater) {
    auto [client, ws] = Connect();
    now_ += WebSocket::Heartbeat;
    server_->Tick();
    EXPECT_EQ(ws->Connection(), WebSocket::State::Open);  // exactly 30 s is not yet silence
    now_ += 1;
    server_->Tick();
    const std::optional<Frame> ping = client->ReadFrame();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->opcode, 9);

    // Counted from the ping, which left at Heartbeat + 1. As with the heartbeat, the exact limit
    // still passes and one unit more does not.
    now_ += WebSocket::PingPongTimeout;
    server_->Tick();
    EXPECT_EQ(ws->Connection(), WebSocket::State::Open);
    now_ += 1;
    server_->Tick();
    // Closing and not Closed, because the client has not answered the close frame yet.
    EXPECT_EQ(ws->Connection(), WebSocket::State::Closing);
    const std::optional<Frame> close = client->ReadFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_EQ(close->payload.at(0), 0x03);
    EXPECT_EQ(close->payload.at(1), 0xE8);  // 1000
}

TEST_F(WebSocketTest, APongClearsThePingSoTheSocketStaysOpen) {
    auto [client, ws] = Connect();
    now_ += WebSocket::Heartbeat + 1;
    server_->Tick();
    // Makes sure a ping is really outstanding; without one the rest of the test would prove
    // nothing.
    ASSERT_TRUE(client->ReadFrame());
    client->Send(LoopbackClient::ClientFrame(10, ""));
    client->Send(LoopbackClient::ClientFrame(1, "after"));
    messages_.WaitFor(1);  // the pong was read before this message
    // The same step that starts closing in the test above when no pong has come.
    now_ += WebSocket::PingPongTimeout + 1;
    server_->Tick();
    EXPECT_EQ(ws->Connection(), WebSocket::State::Open);
}

TEST_F(WebSocketTest, ThePeersCloseIsAnsweredAndTheSocketLeavesTheList) {
    auto [client, ws] = Connect();
    ASSERT_EQ(server_->SocketCount(), 1u);
    client->Send(LoopbackClient::ClientFrame(8, "\x03\xE8"));
    const std::optional<Frame> close = client->ReadFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_EQ(client->ReadToEnd(), "");  // the server closed the connection
    // State and count change on server threads, so the close report is awaited first. The checks
    // below rely on the socket being off the list by the time its handler runs.
    ASSERT_EQ(closed_.WaitFor(1).size(), 1u);
    EXPECT_EQ(ws->Connection(), WebSocket::State::Closed);
    EXPECT_EQ(server_->SocketCount(), 0u);
}

TEST_F(WebSocketTest, AnUnansweredCloseEndsTheConnectionAfterTheCloseTimeout) {
    auto [client, ws] = Connect();
    ws->Close(WebSocketStatus::NormalClosure);
    // Takes the server's close frame and leaves it unanswered, so only the timeout can end the
    // connection.
    ASSERT_TRUE(client->ReadFrame());
    now_ += WebSocket::CloseTimeout + 1;
    server_->Tick();
    EXPECT_EQ(ws->Connection(), WebSocket::State::Closed);
    // The read the close ends may report it first, on an I/O thread: wait for the report.
    ASSERT_EQ(closed_.WaitFor(1).size(), 1u);
    EXPECT_EQ(server_->SocketCount(), 0u);
}

TEST_F(WebSocketTest, StoppingTheServerClosesOpenSocketsAsGoingAway) {
    auto [client, ws] = Connect();
    server_->Stop();
    const std::optional<Frame> close = client->ReadFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_EQ(close->payload.at(1), 0xE9);  // 1001
}

// A header with the 64-bit length form: a frame of exactly MaxPayload bytes is taken and
// waits for its payload; one byte more, or a length with its top bit set, is refused at
// the header, before anything is reserved for it.
class FrameLengthTest : public ::testing::TestWithParam<std::pair<std::uint64_t, bool>> {};

TEST_P(FrameLengthTest, ALengthPastMaxPayloadIsRefusedAtTheHeader) {
    // A final binary frame; the second byte holds the mask bit and 127, which announces an
    // eight-byte length.
    std::vector<std::uint8_t> header{0x82, 0x80 | 127};
    // Writes the length high byte first. shift has to be signed: it ends the loop at -8, where an
    // unsigned one would wrap around.
    for (int shift = 56; shift >= 0; shift -= 8)
        header.push_back(static_cast<std::uint8_t>(GetParam().first >> shift));
    // The masking key completes the header at 2 + 8 + 4 = 14 bytes, so the length alone decides
    // the outcome.
    header.insert(header.end(), {0x12, 0x34, 0x56, 0x78});
    WebSocketFrame frame;
    const auto size = static_cast<std::uint32_t>(header.size());
    if (!GetParam().second) {
        try {
            frame.Read(header.data(), size);
            FAIL() << GetParam().first << " was taken";
        } catch (const WebSocketException& error) {
            EXPECT_EQ(error.Code(), WebSocketStatus::PayloadTooLarge);
        }
        return;
    }
    // All 14 bytes are consumed, yet the frame stays incomplete because its payload has not come.
    EXPECT_EQ(frame.Read(header.data(), size), size);
    EXPECT_FALSE(frame.IsComplete());
}

// The ull suffix makes the addition 64 bits wide, so it cannot overflow a narrower type. With the
// top bit set, a length read as signed would be negative and slip under a plain upper limit.
INSTANTIATE_TEST_SUITE_P(Lengths, FrameLengthTest,
                         ::testing::Values(std::pair<std::uint64_t, bool>{WebSocket::MaxPayload, true},
                                           std::pair<std::uint64_t, bool>{WebSocket::MaxPayload + 1ull,
                                                                          false},
                                           std::pair<std::uint64_t, bool>{std::uint64_t{1} << 63, false}));

}  // namespace
}  // namespace Vesk::VeskConsole
