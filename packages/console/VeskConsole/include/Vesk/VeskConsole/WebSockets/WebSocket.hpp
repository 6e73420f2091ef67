#pragma once
// The server side of one RFC 6455 connection: the opening handshake, frame reading with
// fragment assembly, sending cut into frames, the ping heartbeat and the close handshake.
// Reads and writes complete on the listener's I/O threads; Tick runs on the main thread;
// SendAsync may be called from any thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Vesk/VeskConsole/WebSockets/WebSocketFrame.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocketTypes.hpp"

namespace Vesk::VeskConsole {

class Dispatcher;
class HttpRequest;
class NetStream;

class WebSocket : public std::enable_shared_from_this<WebSocket> {
public:
    enum class State { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };
    using MessageDelegate = std::function<void(WebSocket& ws, const std::vector<std::uint8_t>& message, bool isText)>;
    // Milliseconds of local time; replaceable so that tests drive the heartbeat.
    using Clock = std::function<std::int64_t()>;

    static constexpr std::uint32_t MaxPayload = 2'097'152;
    static constexpr std::uint32_t MaxMessage = 8'388'608;
    static constexpr std::uint32_t BufferSize = 8192;
    static constexpr std::int64_t Heartbeat = 30'000;
    static constexpr std::uint32_t MaxFrameSize = 131'072;
    static constexpr std::int64_t CloseTimeout = 3000;
    static constexpr std::int64_t PingPongTimeout = 12'000;

    explicit WebSocket(std::shared_ptr<HttpRequest> request);
    ~WebSocket();

    const std::uint32_t ID;
    const std::string URL;
    const bool IsServer = true;

    State Connection() const noexcept { return state_.load(); }
    // The upgrade request, until the handshake ends (headers and query of the upgrade).
    const std::shared_ptr<HttpRequest>& Request() const noexcept { return request_; }
    void SetOnMessage(MessageDelegate receiver);

    // The RFC 6455 accept key of a client's "Sec-WebSocket-Key".
    static std::string AcceptKey(const std::string& clientKey);

    void Accept();
    void Reject(std::int32_t code);
    void Close(WebSocketStatus status);
    // Encoded frames not yet written (the head being written included).
    std::size_t QueuedFrames() const;
    void SendAsync(std::string_view text);
    void SendAsync(const std::vector<std::uint8_t>& bytes, WebSocketOpCode opcode);
    void Tick();
    void Ping();
    void CloseSocket();

    // The frames SendAsync writes for a message: at most MaxFrameSize payload bytes
    // each, unmasked.
    static std::vector<std::vector<std::uint8_t>> EncodeFrames(std::span<const std::uint8_t> bytes,
                                                               WebSocketOpCode opcode);

    static void SetClock(Clock clock);
    static std::int64_t Now();

private:
    void Open();
    void BeginRead();
    void OnRead(bool ok, std::size_t bytes);
    void OnCompleteFrame();
    void OnControlFrame();
    void OnSent(bool ok);
    void ShouldCloseSocket();
    void Send(std::span<const std::uint8_t> bytes, WebSocketOpCode opcode);
    void HandOver(const std::vector<std::uint8_t>& message, bool isText);

    std::shared_ptr<HttpRequest> request_;
    std::shared_ptr<NetStream> stream_;
    std::shared_ptr<Dispatcher> dispatcher_;
    std::atomic<State> state_{State::Connecting};

    std::mutex receiverMutex_;
    MessageDelegate onMessage_;

    std::unique_ptr<WebSocketFrame> frame_;
    std::vector<std::uint8_t> readBuffer_;
    std::uint32_t readPosition_ = 0;
    std::uint32_t writePosition_ = 0;
    std::vector<std::vector<std::uint8_t>> fragmentPayloads_;
    std::uint32_t fragmentTotalBytes_ = 0;
    bool fragmentIsText_ = true;
    bool inMessage_ = false;  // a non-final data frame came and its final one has not

    mutable std::mutex sendMutex_;
    std::deque<std::shared_ptr<const std::vector<std::uint8_t>>> sendQueue_;

    std::mutex closeMutex_;
    bool closeSent_ = false;
    bool closeReceived_ = false;
    std::atomic<bool> closeReported_{false};

    std::atomic<std::int64_t> closeStarted_{0};
    std::atomic<std::int64_t> lastRecv_{0};
    std::atomic<bool> sentPing_{false};
};

}  // namespace Vesk::VeskConsole
