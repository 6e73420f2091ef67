#pragma once
// A clean engine and runner per test, scripted start-up steps and a shared journal.
#include <gtest/gtest.h>

#include <Engine/Engine.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/Bootstrapping/Bootstrapper.hpp"

namespace BootstrapperTest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline std::string Frame() { return "@" + std::to_string(Engine::Time::frameCount()); }

// Waits the given number of frames; run as a nested routine of a step.
inline Engine::Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_yield nullptr;
    }
}

// A step whose Init takes `frames` frames (in a nested routine), then fails while
// `failuresLeft` is above zero, or throws when `throwText` is set; otherwise its work is
// done. Every Init and Destroy is written to the journal.
class ScriptedStep : public Vesk::Bootstrapping::StartupInitializer {
public:
    explicit ScriptedStep(std::string name) : name_(std::move(name)) {}

    Engine::Routine Init() override {
        ++initCalls;
        Journal().push_back(name_ + ".Init" + Frame());
        co_yield WaitFrames(frames);
        if (throwText) {
            throw Runtime::InvalidOperationException(*throwText);
        }
        if (failuresLeft > 0) {
            --failuresLeft;
            NotifyInitializationError(name_ + " could not start");
            co_return;
        }
        workDone = true;
    }

    void Destroy() override {
        Journal().push_back(name_ + ".Destroy");
        workDone = false;
    }

    // Lets tests report outside the routine.
    void ReportLate(const std::string& message) { NotifyInitializationError(message); }

    int frames = 0;
    int failuresLeft = 0;
    std::optional<std::string> throwText;
    int initCalls = 0;
    bool workDone = false;

private:
    std::string name_;
};

class StepA final : public ScriptedStep {
public:
    StepA() : ScriptedStep("A") {}
};
class StepB final : public ScriptedStep {
public:
    StepB() : ScriptedStep("B") {}
};
class StepC final : public ScriptedStep {
public:
    StepC() : ScriptedStep("C") {}
};

class BootstrapperFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Vesk::Bootstrapping::Bootstrapper::ResetForTests();
        Journal().clear();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(
            [this](const std::string& condition, const std::string&, Engine::LogType type) {
                lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + condition);
            });
        Vesk::Bootstrapping::Bootstrapper::OnInitialized += [this] {
            ++succeeded;
            Journal().push_back("Succeeded" + Frame());
        };
        Vesk::Bootstrapping::Bootstrapper::OnInitializationError += [this] {
            ++failed;
            Journal().push_back("Failed" + Frame());
        };
    }

    void TearDown() override {
        Engine::Reset();
        Vesk::Bootstrapping::Bootstrapper::ResetForTests();
        Engine::Debug::SetConsoleOutput(true);
    }

    static Vesk::Bootstrapping::Bootstrapper& CreateRunner(Vesk::Bootstrapping::Bootstrapper::InitializerList steps) {
        return Engine::GameObject::Create("Bootstrapper").AddComponent<Vesk::Bootstrapping::Bootstrapper>(std::move(steps));
    }

    static void StepFrames(int n) { Engine::StepFrames(n, 1.0f / 60.0f); }

    bool Logged(const std::string& fragment) const {
        for (const auto& line : lines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
    int succeeded = 0;
    int failed = 0;
};

}  // namespace BootstrapperTest
