/*
 * Turns platform pointer, mouse, key and text calls into events appended to the shared
 * Detail::State() queue. Nothing here touches the held, down or up arrays, so a call has no
 * visible effect until the queue is applied. Events stay in call order, which keeps a press ahead
 * of its release.
 */
#include "Engine/InputFeed.hpp"

#include "InputState.hpp"

namespace Engine {

namespace {

void Enqueue(Detail::InputEvent::Kind kind, int code, float x = 0.0f, float y = 0.0f) {
    Detail::InputEvent event;
    event.kind = kind;
    event.code = code;
    event.position = glm::vec2(x, y);
    Detail::State().queue.push_back(std::move(event));
}

}  // namespace

using Kind = Detail::InputEvent::Kind;

void InputFeed::PointerDown(int id, float x, float y) { Enqueue(Kind::PointerDown, id, x, y); }
void InputFeed::PointerMove(int id, float x, float y) { Enqueue(Kind::PointerMove, id, x, y); }
void InputFeed::PointerUp(int id, float x, float y) { Enqueue(Kind::PointerUp, id, x, y); }
void InputFeed::PointerCancel(int id) { Enqueue(Kind::PointerCancel, id); }

void InputFeed::MouseDown(int button, float x, float y) { Enqueue(Kind::MouseDown, button, x, y); }
// A move belongs to no button; its code of 0 equals button 0, so only the kind separates them.
void InputFeed::MouseMove(float x, float y) { Enqueue(Kind::MouseMove, 0, x, y); }
void InputFeed::MouseUp(int button, float x, float y) { Enqueue(Kind::MouseUp, button, x, y); }

void InputFeed::KeyDown(KeyCode key) { Enqueue(Kind::KeyDown, static_cast<int>(key)); }
void InputFeed::KeyUp(KeyCode key) { Enqueue(Kind::KeyUp, static_cast<int>(key)); }

void InputFeed::Text(std::string_view utf8) {
    if (utf8.empty()) {
        return;
    }
    Detail::InputEvent event;
    event.kind = Kind::Text;
    // The event owns its bytes because the caller's view may end before the queue is applied.
    event.text = std::string(utf8);
    Detail::State().queue.push_back(std::move(event));
}

void InputFeed::ReleaseAll() { Enqueue(Kind::ReleaseAll, 0); }

}  // namespace Engine
