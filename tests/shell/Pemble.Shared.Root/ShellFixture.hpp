#pragma once
// A clean engine, a private stored-settings folder and the recorded log per test. Time
// moves only by stepping frames of 1/60 s.
#include <gtest/gtest.h>

#include <Di/ContextRoot.hpp>
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/PlayerPrefs.hpp>
#include <Runtime/MainThreadQueue.hpp>
#include <Vaula/Components/VaulaAudioService.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/Performance/ProfileManager.hpp>
#include <Vesk/StaticBehaviourUtil/StaticBehaviour.hpp>
#include <Vesk/VeskConsole/Console/CMD.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Pemble/Shared/UI/ValdryButton.hpp"

class ShellFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    void SetUp() override {
        ResetAll();
        const auto* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("pemble_root_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPathForTests(dataDir.string());
        Engine::PlayerPrefs::DeleteAll();
        Engine::Debug::SetConsoleOutput(false);
        logHandler = [this](const std::string& message, const std::string&, Engine::LogType) { logs.push_back(message); };
        Engine::Debug::logMessageReceivedThreaded += logHandler;
    }

    void TearDown() override {
        // A state entering a screen root polls once a frame until the root has started;
        // let such polls end, as a reset drops the queue they wait on.
        Step(5);
        Engine::Debug::logMessageReceivedThreaded -= logHandler;
        ResetAll();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(dataDir);
    }

    static void ResetAll() {
        Engine::Reset();
        Vesk::Bootstrapping::Bootstrapper::ResetForTests();
        Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider::ResetForTests();
        Di::ContextRoot::ResetForTests();
        Vesk::Performance::ProfileManager::ResetForTests();
        Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
        Vesk::VeskConsole::CMD::ResetForTests();
        Vaula::VaulaAudioService::ResetActivePlayersForTests();
        Pemble::Shared::ValdryButton::ResetForTests();
        Runtime::MainThreadQueue::ResetForTests();
    }

    static void Step(const int frames = 1) { Engine::StepFrames(frames, FrameSeconds); }

    int CountLogs(const std::string& line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }

    // The recorded lines that begin with prefix, in order.
    std::vector<std::string> LogsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : logs) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Index of the first line equal to `line`, or -1.
    int LogIndex(const std::string& line) const {
        const auto found = std::find(logs.begin(), logs.end(), line);
        return found == logs.end() ? -1 : static_cast<int>(found - logs.begin());
    }

    std::filesystem::path dataDir;
    std::vector<std::string> logs;
    Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> logHandler;
};
