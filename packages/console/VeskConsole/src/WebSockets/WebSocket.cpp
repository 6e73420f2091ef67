/*
 * Runs the server side of a WebSocket connection, from the HTTP upgrade to the closing handshake.
 * Accept answers the request, takes over its stream and starts a chain of reads; OnRead feeds the
 * bytes to the current frame, and OnCompleteFrame passes finished frames on as control frames or
 * as parts of a message. Outgoing data is cut into frames and queued on the stream, whose
 * completions come back through OnSent. Closing normally needs both close frames, one sent and one
 * received, with Tick as the time limit. The socket must be owned by a shared_ptr before Accept,
 * since reads and dispatcher calls use shared_from_this.
 */
#include "Vesk/VeskConsole/WebSockets/WebSocket.hpp"

#include <boost/uuid/detail/sha1.hpp>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpRequest.hpp"
#include "Vesk/VeskConsole/WebSockets/NetStream.hpp"

namespace Vesk::VeskConsole {

namespace {

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers must hold ClockMutex while they use the returned reference.
WebSocket::Clock& ClockSlot() {
    static WebSocket::Clock clock;
    return clock;
}

// Packs three bytes into 24 bits and writes them as four 6-bit characters; missing bytes count as
// zero and show as '='. The single byte 0x4D gives indexes 19 and 16, so "TQ==", and a 20-byte
// digest gives 28 characters ending in one '='.
std::string Base64(const std::uint8_t* data, std::size_t size) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (i + 1 < size ? std::uint32_t{data[i + 1]} << 8 : 0) |
                                (i + 2 < size ? std::uint32_t{data[i + 2]} : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < size ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? alphabet[n & 63] : '=';
    }
    return out;
}

}  // namespace

void WebSocket::SetClock(Clock clock) {
    const std::lock_guard lock(ClockMutex());
    ClockSlot() = std::move(clock);
}

// A clock that was set runs with ClockMutex held, so it must not call Now or SetClock itself. The
// default is a steady clock in milliseconds, so only differences between two readings mean
// anything.
std::int64_t WebSocket::Now() {
    {
        const std::lock_guard lock(ClockMutex());
        if (ClockSlot()) return ClockSlot()();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ID and URL are read from the parameter before it is moved into request_, and dispatcher_ is read
// from request_ afterwards. Members are initialised in declaration order, so reordering them in
// the class would break this.
WebSocket::WebSocket(std::shared_ptr<HttpRequest> request)
    : ID(request->ID), URL(request->URL), request_(std::move(request)), dispatcher_(request_->Dispatch()) {}

// Closes the stream directly, because CloseSocket calls shared_from_this, which fails once the
// last owner is gone. The dispatcher therefore hears nothing from here.
WebSocket::~WebSocket() {
    if (stream_) stream_->Close();
}

void WebSocket::SetOnMessage(MessageDelegate receiver) {
    const std::lock_guard lock(receiverMutex_);
    onMessage_ = std::move(receiver);
}

// Proves to the client that the handshake was understood: the key plus the protocol's fixed GUID
// is hashed with SHA-1 and encoded in Base64.
std::string WebSocket::AcceptKey(const std::string& clientKey) {
    const std::string input = clientKey + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    boost::uuids::detail::sha1 sha;
    sha.process_bytes(input.data(), input.size());
    unsigned int words[5];
    sha.get_digest(words);
    std::uint8_t digest[20];
    // The digest words are written high byte first, whatever the machine's byte order: 0x01020304
    // becomes 01 02 03 04.
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b) digest[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (24 - 8 * b));
    return Base64(digest, sizeof digest);
}

// The headers must be written before the stream is detached and frames can follow them. Afterwards
// request_ is empty, so neither Accept nor Reject may be called again.
void WebSocket::Accept() {
    HttpResponse& response = request_->Response();
    response.Response(101);
    response.SetHeader("Connection", "Upgrade");
    response.SetHeader("Upgrade", "websocket");
    response.SetHeader("Sec-WebSocket-Accept", AcceptKey(request_->Header("Sec-WebSocket-Key")));
    response.WriteHeaders();
    stream_ = response.DetachStream();
    request_.reset();
    Open();
}

void WebSocket::Reject(std::int32_t code) {
    request_->Response().Reject(code);
    request_.reset();
    // SocketOpen was not called for this socket, so no SocketClose is reported either.
    state_ = State::Closed;
}

void WebSocket::Open() {
    frame_ = std::make_unique<WebSocketFrame>();
    readBuffer_.assign(BufferSize, 0);
    readPosition_ = 0;
    writePosition_ = 0;
    lastRecv_ = Now();
    state_ = State::Open;
    // Everything OnRead uses has to be set before this call, as the completion can run on another
    // thread at once.
    BeginRead();
    if (dispatcher_) dispatcher_->SocketOpen(shared_from_this());
}

// The handler's shared pointer keeps the socket alive while a read is outstanding. Only one read
// runs at a time, so the buffer, its positions and frame_ need no lock.
void WebSocket::BeginRead() {
    auto self = shared_from_this();
    stream_->AsyncReadSome(readBuffer_.data() + writePosition_, readBuffer_.size() - writePosition_,
                           [self](bool ok, std::size_t bytes) { self->OnRead(ok, bytes); });
}

void WebSocket::OnRead(bool ok, std::size_t bytes) {
    if (!ok || bytes == 0) {
        CloseSocket();  // abnormal termination
        return;
    }
    try {
        writePosition_ += static_cast<std::uint32_t>(bytes);
        lastRecv_ = Now();
        // Bytes from readPosition_ up to writePosition_ are received but not yet parsed. One read
        // may hold several frames or a part of one, so parsing goes on until a close frame arrives
        // or the parser takes nothing more.
        for (;;) {
            const std::uint32_t consumed =
                frame_->Read(readBuffer_.data() + readPosition_, writePosition_ - readPosition_);
            readPosition_ += consumed;
            bool wasClose = false;
            if (frame_->IsComplete()) {
                wasClose = frame_->OpCode == WebSocketOpCode::Close;
                OnCompleteFrame();
                if (!wasClose) frame_ = std::make_unique<WebSocketFrame>();
            }
            if (wasClose || consumed == 0) break;
        }
        bool closeReceived = false;
        {
            const std::lock_guard lock(closeMutex_);
            closeReceived = closeReceived_;
        }
        // No further read is started. If our own close frame is still queued, OnSent finishes the
        // closing, or Tick does after CloseTimeout.
        if (closeReceived) {
            ShouldCloseSocket();
            return;
        }
        if (readPosition_ == writePosition_) {
            readPosition_ = 0;
            writePosition_ = 0;
        } else if (readPosition_ + WebSocketFrame::MaxFrameHeaderSize >= readBuffer_.size() ||
                   writePosition_ == readBuffer_.size()) {
            // Move the unparsed bytes to the front; a payload larger than the buffer keeps
            // being read into the frame in pieces, so the header always fits.
            std::memmove(readBuffer_.data(), readBuffer_.data() + readPosition_, writePosition_ - readPosition_);
            // With positions 4000 and 4100, the 100 bytes left now start at 0 and the next read
            // appends at 100.
            writePosition_ -= readPosition_;
            readPosition_ = 0;
        }
        BeginRead();
    } catch (const WebSocketException& error) {
        // The first protocol error starts the closing handshake and drops the bytes already
        // buffered; an error in any other state ends the connection at once.
        if (Connection() == State::Open) {
            Close(error.Code());
            // Reading goes on so that the peer's close frame can end the handshake.
            readPosition_ = 0;
            writePosition_ = 0;
            frame_ = std::make_unique<WebSocketFrame>();
            BeginRead();
        } else {
            CloseSocket();
        }
    } catch (...) {
        // Any other exception, such as one thrown by the message receiver, ends the connection
        // without a closing handshake.
        CloseSocket();
    }
}

void WebSocket::OnCompleteFrame() {
    WebSocketFrame& frame = *frame_;
    if (frame.Payload && !frame.IsMasked) {
        Close(WebSocketStatus::ProtocolError);  // clients must mask
        return;
    }
    // Control opcodes have bit 0x08 set. They may arrive between the fragments of a message, so
    // they are handled before the message state is checked or changed.
    if ((static_cast<std::uint8_t>(frame.OpCode) & 0x08) != 0) {
        OnControlFrame();
        return;
    }
    // A continuation needs a started message, and a new message needs the last one ended.
    const bool continuation = frame.OpCode == WebSocketOpCode::Continue;
    if (continuation != inMessage_) throw WebSocketException(WebSocketStatus::ProtocolError);
    // A text frame "Hel" that is not final sets this to true, and a final continuation "lo" sets
    // it back to false. fragmentTotalBytes_ goes from 3 to 5, and the receiver gets "Hello" as
    // text.
    inMessage_ = !frame.IsFinal;
    const std::vector<std::uint8_t> empty;
    const std::vector<std::uint8_t>& payload = frame.Payload ? *frame.Payload : empty;
    bool hasReceiver = false;
    {
        const std::lock_guard lock(receiverMutex_);
        hasReceiver = static_cast<bool>(onMessage_);
    }
    if (frame.IsFinal) {
        // With nobody to receive it, the message is dropped together with the fragments collected
        // so far.
        if (!hasReceiver) {
            fragmentPayloads_.clear();
            fragmentTotalBytes_ = 0;
            fragmentIsText_ = true;
            return;
        }
        // Nothing was collected, so this frame holds the whole message and its payload is passed
        // on without joining. It can still be a continuation, when the earlier fragments were
        // empty; the kind then comes from the first frame.
        if (fragmentPayloads_.empty()) {
            const bool isText = continuation ? fragmentIsText_ : frame.OpCode == WebSocketOpCode::Text;
            fragmentIsText_ = true;
            HandOver(payload, isText);
            return;
        }
        fragmentPayloads_.push_back(payload);
        fragmentTotalBytes_ += static_cast<std::uint32_t>(payload.size());
        if (fragmentTotalBytes_ > MaxMessage) {
            fragmentPayloads_.clear();
            fragmentTotalBytes_ = 0;
            throw WebSocketException(WebSocketStatus::PayloadTooLarge);
        }
        std::vector<std::uint8_t> message;
        message.reserve(fragmentTotalBytes_);
        for (const auto& part : fragmentPayloads_) message.insert(message.end(), part.begin(), part.end());
        const bool isText = fragmentIsText_;
        fragmentPayloads_.clear();
        fragmentTotalBytes_ = 0;
        fragmentIsText_ = true;
        HandOver(message, isText);
        return;
    }
    // Only the first frame names the kind; continuations carry opcode 0, so it has to be
    // remembered here.
    if (!continuation) fragmentIsText_ = frame.OpCode == WebSocketOpCode::Text;
    if (!frame.Payload) return;
    fragmentTotalBytes_ += static_cast<std::uint32_t>(payload.size());
    // The size is checked as each fragment arrives, so an oversized message is refused before more
    // of it is stored.
    if (fragmentTotalBytes_ > MaxMessage) {
        fragmentPayloads_.clear();
        fragmentTotalBytes_ = 0;
        throw WebSocketException(WebSocketStatus::PayloadTooLarge);
    }
    fragmentPayloads_.push_back(payload);
}

// The receiver is copied and called without receiverMutex_, so it may call SetOnMessage itself. It
// runs on the reading thread, and the next read starts only after it returns. A receiver replaced
// from another thread may still be finishing its last call.
void WebSocket::HandOver(const std::vector<std::uint8_t>& message, bool isText) {
    MessageDelegate receiver;
    {
        const std::lock_guard lock(receiverMutex_);
        receiver = onMessage_;
    }
    if (receiver) receiver(*this, message, isText);
}

void WebSocket::OnControlFrame() {
    const WebSocketFrame& frame = *frame_;
    switch (frame.OpCode) {
        case WebSocketOpCode::Close: {
            {
                const std::lock_guard lock(closeMutex_);
                // Set before the answer is sent, because OnSent may run on another thread and
                // looks for this flag once the answer is out.
                closeReceived_ = true;
            }
            // In the Closing state the peer's frame is the answer to ours, so no second close
            // frame goes out.
            if (Connection() == State::Open) Close(WebSocketStatus::NormalClosure);
            return;
        }
        case WebSocketOpCode::Pong: sentPing_ = false; return;
        case WebSocketOpCode::Ping:
            SendAsync(frame.Payload ? *frame.Payload : std::vector<std::uint8_t>{}, WebSocketOpCode::Pong);
            return;
        default: throw WebSocketException(WebSocketStatus::ProtocolError);
    }
}

// Cuts the bytes into frames of at most MaxFrameSize. The loop body runs at least once, so an
// empty message still gives one frame, as a ping without payload needs.
std::vector<std::vector<std::uint8_t>> WebSocket::EncodeFrames(std::span<const std::uint8_t> bytes,
                                                               WebSocketOpCode opcode) {
    std::vector<std::vector<std::uint8_t>> frames;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(MaxFrameSize, bytes.size() - offset);
        const bool last = offset + length == bytes.size();
        std::vector<std::uint8_t> frame;
        // The longest header is 10 bytes: two fixed ones and an 8-byte length.
        frame.reserve(length + 10);
        // Only the first frame carries the opcode; later ones use 0 for continuation, and the last
        // also has the final bit 0x80.
        const std::uint8_t op = offset == 0 ? static_cast<std::uint8_t>(opcode) : 0;
        frame.push_back(static_cast<std::uint8_t>(op | (last ? 0x80 : 0)));
        // Lengths below 126 fit in the second byte; 126 and 127 announce a 2-byte or 8-byte
        // length, high byte first. A length of 300 is written as 126, 1, 44. The mask bit stays
        // clear, as a server does not mask its frames.
        if (length < 126) {
            frame.push_back(static_cast<std::uint8_t>(length));
        } else if (length < 65536) {
            frame.push_back(126);
            frame.push_back(static_cast<std::uint8_t>(length >> 8));
            frame.push_back(static_cast<std::uint8_t>(length));
        } else {
            frame.push_back(127);
            for (int i = 7; i >= 0; --i) frame.push_back(static_cast<std::uint8_t>(std::uint64_t{length} >> (8 * i)));
        }
        frame.insert(frame.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
        frames.push_back(std::move(frame));
        offset += length;
    } while (offset < bytes.size());
    return frames;
}

std::size_t WebSocket::QueuedFrames() const {
    const std::lock_guard lock(sendMutex_);
    return sendQueue_.size();
}

// The text's bytes are framed where they lie: a large message is copied once, into its
// frames.
void WebSocket::SendAsync(std::string_view text) {
    Send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), WebSocketOpCode::Text);
}

void WebSocket::SendAsync(const std::vector<std::uint8_t>& bytes, WebSocketOpCode opcode) { Send(bytes, opcode); }

void WebSocket::Send(std::span<const std::uint8_t> bytes, WebSocketOpCode opcode) {
    const State state = Connection();
    // Once closing has begun, only the close frame may still go out; other data is dropped without
    // an error.
    if (!(state == State::Open || (state == State::Closing && opcode == WebSocketOpCode::Close))) return;
    // The stream's own queue keeps the frames in order and bounds what a peer that does
    // not read may hold back: one that falls behind is closed (OnSent reports it).
    for (std::vector<std::uint8_t>& frame : EncodeFrames(bytes, opcode)) {
        auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(frame));
        // Held across AsyncWrite so that sendQueue_ and the stream's queue get the frames in the
        // same order. This cannot deadlock with OnSent, because the stream does not call the
        // handler from inside AsyncWrite.
        const std::lock_guard lock(sendMutex_);
        sendQueue_.push_back(shared);
        // The stream keeps the handler while the frame waits: a weak hold, or the socket
        // and its stream would keep each other alive past their owners.
        auto handler = [weak = weak_from_this()](bool ok) {
            if (const auto self = weak.lock()) self->OnSent(ok);
        };
        // When the stream refuses a frame, the rest of the message is dropped, and the handler it
        // posts makes OnSent close the socket.
        if (!stream_->AsyncWrite(shared, std::move(handler))) return;
    }
}

void WebSocket::OnSent(bool ok) {
    if (!ok) {
        CloseSocket();
        return;
    }
    bool closeNow = false;
    {
        const std::lock_guard lock(sendMutex_);
        if (!sendQueue_.empty()) sendQueue_.pop_front();
        // The Closing state lets only the close frame be queued, so an empty queue is taken to
        // mean that it has been sent. The lock order here is sendMutex_, then closeMutex_; code
        // holding closeMutex_ must not take sendMutex_.
        if (sendQueue_.empty() && Connection() == State::Closing) {
            const std::lock_guard closeLock(closeMutex_);
            closeSent_ = true;
            closeNow = true;
        }
    }
    if (closeNow) ShouldCloseSocket();
}

// The exchange lets one caller move Open to Closing, so later or concurrent calls do nothing and
// one close frame is sent. The state changes first because Send checks it.
void WebSocket::Close(WebSocketStatus status) {
    State expected = State::Open;
    if (!state_.compare_exchange_strong(expected, State::Closing)) return;
    const auto code = static_cast<std::uint16_t>(status);
    const std::string reason = WebSocketUtils::CodeToString(status);
    // The payload is the status in two bytes, high byte first, then the reason: 1000 is sent as
    // 0x03 0xE8. Control payloads are limited to 125 bytes by the protocol, so a reason must fit
    // in 123.
    std::vector<std::uint8_t> payload(2 + reason.size());
    payload[0] = static_cast<std::uint8_t>(code >> 8);
    payload[1] = static_cast<std::uint8_t>(code);
    std::copy(reason.begin(), reason.end(), payload.begin() + 2);
    closeStarted_ = Now();
    SendAsync(payload, WebSocketOpCode::Close);
}

// Called after either flag is set, since the two close frames can finish in either order; the
// later one closes the socket.
void WebSocket::ShouldCloseSocket() {
    bool both = false;
    {
        const std::lock_guard lock(closeMutex_);
        both = closeSent_ && closeReceived_;
    }
    if (both) CloseSocket();
}

void WebSocket::CloseSocket() {
    state_ = State::Closed;
    if (stream_) stream_->Close();
    // The close handlers run once, holding none of this socket's locks.
    if (closeReported_.exchange(true)) return;
    if (dispatcher_) dispatcher_->SocketClose(shared_from_this());
}

// Must be called regularly, as the socket has no timer of its own for heartbeats or the closing
// time limit.
void WebSocket::Tick() {
    const std::int64_t now = Now();
    switch (Connection()) {
        case State::Closing:
            if (now - closeStarted_ > CloseTimeout) CloseSocket();
            break;
        case State::Open:
            // While a ping is unanswered, any received bytes still renew lastRecv_, so only a
            // silent peer runs into PingPongTimeout. A pong clears sentPing_ and brings back the
            // Heartbeat interval.
            if (sentPing_) {
                if (now - lastRecv_ > PingPongTimeout) Close(WebSocketStatus::NormalClosure);
            } else if (now - lastRecv_ > Heartbeat) {
                Ping();
            }
            break;
        default: break;
    }
}

void WebSocket::Ping() {
    // Set before sending, or a quick pong could clear the flag first and leave it wrongly set.
    // Renewing lastRecv_ makes PingPongTimeout count from the ping, not from the last data
    // received.
    sentPing_ = true;
    lastRecv_ = Now();
    SendAsync(std::vector<std::uint8_t>{}, WebSocketOpCode::Ping);
}

}  // namespace Vesk::VeskConsole
