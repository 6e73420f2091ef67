/*
 * Gives a test a freshly reset engine, its own data directory and two records to assert on. Probe
 * components write their callbacks to the shared Journal in call order, while log messages land in
 * the fixture's lines, which Logged searches. A derived fixture that overrides SetUp has to call
 * this one first.
 */
#pragma once
// A clean engine per test, with the log captured instead of printed.
#include <gtest/gtest.h>

#include <Engine/Engine.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace EngineTest {

// Records callback names of every probe in one shared journal.
inline std::vector<std::string>& Journal() {
    // An inline function's static is one object for the whole program and outlives a test, so
    // SetUp has to clear it.
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public Engine::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        // Gives entries such as "a.Start@1"; the number is 0 until the first frame is stepped.
        Journal().push_back(name() + "." + what + "@" + std::to_string(Engine::Time::frameCount()));
    }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Journal().clear();
        Engine::Debug::SetConsoleOutput(false);
        // The listener captures this fixture, so it must not be called after the test object is
        // gone.
        Engine::Debug::logMessageReceived.Add(
            [this](const std::string& condition, const std::string&, Engine::LogType type) {
                lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + condition);
            });
        // The process id and test name keep test processes that run in parallel out of each
        // other's data.
        dataDir = std::filesystem::temp_directory_path() /
                  ("engine_core_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPathForTests(dataDir.string());
    }

    void TearDown() override {
        Engine::Reset();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(dataDir);
        Engine::Debug::SetConsoleOutput(true);
    }

    bool Logged(const std::string& fragment) const {
        for (const auto& line : lines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
    std::filesystem::path dataDir;
};

}  // namespace EngineTest
