// The console server linked as in a build without VESK_CONSOLE_SERVER: it never starts.
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>

#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace Vesk::VeskConsole {
namespace {

TEST(ServerBuildGateTest, WithoutTheBuildOptionTheServerRefusesToStartAndListensNowhere) {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    {
        const auto hub = StaticBehaviourUtil::StaticBehaviour::GetInstance();
        Server server(0, 0, hub, true);
        EXPECT_FALSE(server.StartServer());
        EXPECT_FALSE(server.Started());
        EXPECT_EQ(server.Port(), 0u) << "no listener was bound";
        EXPECT_EQ(server.Token(), "");
    }
    StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    Engine::Reset();
}

}  // namespace
}  // namespace Vesk::VeskConsole
