// Many browser pages at once: every open log socket receives every line, none lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/PlayerPrefs.hpp>

#include <atomic>
#include <thread>

#include "ConsoleTestWorld.hpp"
#include "LoopbackClient.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/LogManager.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace Vesk::VeskConsole {
namespace {

using VeskTest::Frame;
using VeskTest::LoopbackClient;

constexpr int Clients = 50;
constexpr int Lines = 10'000;

TEST(RemoteConsoleLoadTest, FiftyPagesEachReceiveTenThousandLogLinesInOrder) {
    VeskTest::BeginConsoleTest();
    {
        const auto hub = StaticBehaviourUtil::StaticBehaviour::GetInstance();
        Server server(0, 0, hub, true);
        RemoteConsoleExtension extension(server, hub);
        ASSERT_TRUE(server.StartServer());
        const std::string upgrade = LoopbackClient::Upgrade(
            "/console/out?token=" + server.Token(), "Origin: http://127.0.0.1:" + std::to_string(server.Port()) + "\r\n");

        // Each client thread connects, waits for the log so far (its handler is then
        // subscribed), and counts the lines that follow, checking their order.
        std::atomic<int> ready{0};
        std::vector<int> received(Clients, 0);
        std::vector<bool> inOrder(Clients, true);
        std::vector<std::thread> threads;
        for (int c = 0; c < Clients; ++c) {
            threads.emplace_back([&, c] {
                LoopbackClient client(server.WebSocketPort());
                client.Send(upgrade);
                client.ReadHead();
                if (!client.ReadFrame()) return;
                ++ready;
                while (received[static_cast<std::size_t>(c)] < Lines) {
                    const std::optional<Frame> frame = client.ReadFrame();
                    if (!frame) return;  // the five-second read limit ends a stalled client
                    if (frame->opcode == 9) {  // a heartbeat: answered as a browser does
                        client.Send(LoopbackClient::ClientFrame(10, frame->Text()));
                        continue;
                    }
                    const std::string expected = "line " + std::to_string(received[static_cast<std::size_t>(c)]) + "<";
                    if (frame->Text().find(expected) == std::string::npos) inOrder[static_cast<std::size_t>(c)] = false;
                    ++received[static_cast<std::size_t>(c)];
                }
            });
        }
        // Handlers are made on the main thread, at the frame after each handshake.
        for (int frame = 0; frame < 100'000 && ready < Clients; ++frame) {
            Engine::StepFrames(1, 1.0f / 60.0f);
            std::this_thread::yield();
        }
        ASSERT_EQ(ready, Clients);

        LogManager& logs = CMD::Instance().Logs();
        for (int i = 0; i < Lines; ++i) {
            logs.CreateEntry(Engine::LogType::Log, "line " + std::to_string(i), false);
            if (i % 1000 == 0) Engine::StepFrames(1, 1.0f / 60.0f);
        }
        for (std::thread& thread : threads) thread.join();
        for (int c = 0; c < Clients; ++c) {
            EXPECT_EQ(received[static_cast<std::size_t>(c)], Lines) << "client " << c;
            EXPECT_TRUE(inOrder[static_cast<std::size_t>(c)]) << "client " << c;
        }
        server.StopServer();
    }
    VeskTest::EndConsoleTest();
}

}  // namespace
}  // namespace Vesk::VeskConsole
