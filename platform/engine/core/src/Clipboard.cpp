/*
 * Keeps copied text in a string inside the process until a backend is installed, then sends reads
 * and writes to the backend instead. Reading and writing each check for their own backend
 * function.
 */
#include "Engine/Clipboard.hpp"

namespace Engine {

namespace {
struct ClipboardState {
    std::string buffer;
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
};
ClipboardState& State() {
    static ClipboardState state;
    return state;
}
}  // namespace

std::string Clipboard::systemCopyBuffer() {
    const ClipboardState& state = State();
    return state.read ? state.read() : state.buffer;
}

void Clipboard::SetSystemCopyBuffer(const std::string& text) {
    ClipboardState& state = State();
    if (state.write) {
        state.write(text);
    } else {
        state.buffer = text;
    }
}

// Passing empty functions puts both directions back on the in-memory buffer, which keeps whatever
// text it last held.
void Clipboard::SetBackend(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    ClipboardState& state = State();
    state.read = std::move(read);
    state.write = std::move(write);
}

// The in-memory buffer is cleared; an installed backend stays.
void ResetClipboardForTests() { State().buffer.clear(); }

}  // namespace Engine
