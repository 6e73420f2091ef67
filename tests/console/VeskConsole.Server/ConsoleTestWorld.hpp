#pragma once
// What the console server's suites do around each test: a fresh engine and behaviour hub
// before it, and every registry the console fills emptied after it; and a request answered
// the way the running game answers a page, by stepping frames.
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/PlayerPrefs.hpp>

#include <cstdint>
#include <string>

#include "LoopbackClient.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace VeskTest {

inline void BeginConsoleTest() {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
}

inline void EndConsoleTest() {
    Vesk::VeskConsole::CMD::ResetForTests();
    Vesk::VeskConsole::ConsoleTypes::ResetForTests();
    Engine::PlayerPrefs::DeleteAll();
    Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    Engine::Reset();
}

// Sends the raw request and steps frames until the server closes the connection (500
// frames at most, so a server that never answers fails the test instead of hanging it).
inline std::string ExchangeByFrames(std::uint32_t port, const std::string& request) {
    LoopbackClient client(port);
    client.Send(request);
    for (int frame = 0; frame < 500; ++frame) {
        if (client.Poll(10)) break;
        Engine::StepFrames(1, 1.0f / 60.0f);
    }
    return client.Received();
}

}  // namespace VeskTest
