// WebSocket frames read from a byte stream that arrives in pieces: however the stream is
// cut (pieces of 1 to 256 bytes), the frames read, and the error that ends the stream, are
// those read from the stream in one piece.
#include <Vesk/VeskConsole/WebSockets/WebSocket.hpp>
#include <Vesk/VeskConsole/WebSockets/WebSocketFrame.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Vesk::VeskConsole::WebSocketFrame;

struct ReadFrame {
    int opCode;
    bool isFinal;
    bool isMasked;
    std::optional<std::vector<std::uint8_t>> payload;
    bool operator==(const ReadFrame&) const = default;
};

struct Outcome {
    std::vector<ReadFrame> frames;
    std::optional<int> error;  // the status of the exception that ended the stream
    bool operator==(const Outcome&) const = default;
};

// Feeds `stream` in pieces whose sizes come from `cut`, keeping the unread bytes as the
// console's socket does: whatever a frame did not take is offered again with the next piece.
template <typename Cut>
Outcome ReadAll(const std::vector<std::uint8_t>& stream, Cut cut) {
    Outcome outcome;
    std::vector<std::uint8_t> pending;
    auto frame = std::make_unique<WebSocketFrame>();
    std::size_t at = 0;
    try {
        while (at < stream.size()) {
            const std::size_t piece = std::min(cut(), stream.size() - at);
            pending.insert(pending.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                           stream.begin() + static_cast<std::ptrdiff_t>(at + piece));
            at += piece;
            for (;;) {
                const auto size = static_cast<std::uint32_t>(pending.size());
                const std::uint32_t taken = frame->Read(pending.data(), size);
                if (taken > size) {
                    std::abort();  // a frame never takes more than it was offered
                }
                pending.erase(pending.begin(), pending.begin() + taken);
                if (frame->IsComplete()) {
                    outcome.frames.push_back(ReadFrame{static_cast<int>(frame->OpCode), frame->IsFinal, frame->IsMasked,
                                                       frame->Payload});
                    frame = std::make_unique<WebSocketFrame>();
                    continue;
                }
                if (taken == 0) {
                    break;
                }
            }
        }
    } catch (const Vesk::VeskConsole::WebSocketException& error) {
        outcome.error = static_cast<int>(error.Code());
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte seeds the cuts; the rest is the stream.
    std::uint32_t seed = data[0] * 2654435761u + 1;
    const std::vector<std::uint8_t> stream(data + 1, data + size);
    const Outcome whole = ReadAll(stream, [&] { return stream.size(); });
    const Outcome pieces = ReadAll(stream, [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>(1 + (seed >> 24));
    });
    if (!(whole == pieces)) {
        std::abort();
    }
    return 0;
}
