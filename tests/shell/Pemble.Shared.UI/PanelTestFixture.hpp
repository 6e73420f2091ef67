/*
 * Gives panel tests a reset engine, a canvas and panels that write down the calls they receive.
 * SetUp registers one template per label, so instantiating "PanelA", "PanelB" or "PanelC" yields a
 * RecordingPanel that appends to the shared Journal, while engine log lines are collected in logs.
 * The journal is a static that outlives a test, which is why ResetAll clears it both before and
 * after each one. Tests then advance frames through Pump, PumpUntilDone or Await and compare the
 * journal or the logs.
 */
#pragma once
// A clean engine per test, a canvas for panels, recorded log lines and a journal of what
// the test panels were asked to do. Time moves only by stepping frames.
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Input.hpp>
#include <Engine/Templates.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/EventSystem.hpp>
#include <Engine/UI/UiObjects.hpp>
#include <Runtime/Clock.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/MainThreadQueue.hpp>
#include <Runtime/Task.hpp>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"

namespace PanelTest {

enum class TestPanelId { A = 0, B = 1, C = 2 };

}  // namespace PanelTest

RUNTIME_ENUM_NAMES(PanelTest::TestPanelId, {PanelTest::TestPanelId::A, "A"}, {PanelTest::TestPanelId::B, "B"},
                   {PanelTest::TestPanelId::C, "C"});

namespace PanelTest {

// What every RecordingPanel was asked to do, in order, as "<label>:<call>".
inline std::vector<std::string>& Journal() {
    // A static inside an inline function is one object for the whole program, so each source file
    // that includes this header shares the same journal.
    static std::vector<std::string> journal;
    return journal;
}

// Arguments a RecordingPanel's Setup refuses.
struct FailingArgs {};

class RecordingPanel : public Pemble::Shared::PanelBase {
public:
    // Assigned after AddComponent has returned, so a call recorded before that would carry an
    // empty label.
    std::string label;
    std::vector<int> setupArgs;
    // While set, InternalShow waits for this source.
    std::optional<Runtime::TaskCompletionSource<void>> heldShow;

    void SetupBase(bool animate) override { Record(std::string("SetupBase(") + (animate ? "anim" : "still") + ")"); }

    void Setup(const std::any& args) override {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so empty
        // or unrelated arguments are simply journaled as "Setup". The refusal comes before Record
        // and leaves no entry.
        if (std::any_cast<FailingArgs>(&args) != nullptr) {
            throw Runtime::InvalidOperationException("setup refused");
        }
        if (const int* const number = std::any_cast<int>(&args)) {
            setupArgs.push_back(*number);
        }
        Record("Setup");
    }

    Runtime::Task<void> InternalShow(OpenType type, bool animate) override {
        Record(std::string(type == OpenType::OPEN ? "OPEN" : "RESUME") + (animate ? "(anim)" : "(still)"));
        gameObject().SetActive(true);
        // The object is already active at this point, so a held show leaves an active panel whose
        // task stays pending until the test completes the source.
        if (heldShow.has_value()) {
            return heldShow->Task();
        }
        return Runtime::CompletedTask();
    }

    Runtime::Task<void> InternalHide(CloseType type, bool animate) override {
        Record(std::string(type == CloseType::CLOSE ? "CLOSE" : "PAUSE") + (animate ? "(anim)" : "(still)"));
        gameObject().SetActive(false);
        return Runtime::CompletedTask();
    }

private:
    void Record(const std::string& call) const { Journal().push_back(label + ":" + call); }
};

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        Engine::Debug::SetConsoleOutput(false);
        // Kept as a member because TearDown must hand the same delegate to -=; the lambda captures
        // this and must not outlive the fixture. Anything other than LogType::Log gets the "E "
        // prefix.
        logHandler = [this](const std::string& message, const std::string&, Engine::LogType type) {
            logs.push_back((type == Engine::LogType::Log ? "I " : "E ") + message);
        };
        Engine::Debug::logMessageReceivedThreaded += logHandler;
        for (const char* label : {"A", "B", "C"}) {
            const std::string name = label;
            // The callback may run long after the loop has ended, so it captures its own copy of
            // the name.
            Engine::Templates::Register(std::string("Panel") + label, [name](Engine::GameObject& root) {
                root.AddComponent<RecordingPanel>().label = name;
            });
        }
        Engine::GameObject& canvasObject = Engine::UI::CreateUiObject("PopupCanvas");
        canvas = &canvasObject.AddComponent<Engine::UI::Canvas>();
    }

    void TearDown() override {
        Engine::Debug::logMessageReceivedThreaded -= logHandler;
        ResetAll();
    }

    static void ResetAll() {
        Engine::Reset();
        Engine::Input::Reset();
        Engine::UI::EventSystem::Reset();
        Runtime::MainThreadQueue::ResetForTests();
        Runtime::ResetClockForTests();
        Pemble::Shared::ValdryButton::ResetForTests();
        Journal().clear();
    }

    // Steps frames (component starts, task continuations) until the task has completed.
    template <typename T>
    static void PumpUntilDone(const Runtime::Task<T>& task, const int maxFrames = 10) {
        // Gives up quietly after maxFrames, by default 10 frames of 0.02 s or 0.2 s of engine
        // time. A task that is already complete costs no frame.
        for (int frame = 0; frame < maxFrames && !task.IsCompleted(); ++frame) {
            Engine::StepFrames(1, 0.02f);
        }
    }

    template <typename T>
    static T Await(const Runtime::Task<T>& task) {
        PumpUntilDone(task);
        // EXPECT rather than ASSERT, because the fatal form can only be used in functions
        // returning void.
        EXPECT_TRUE(task.IsCompleted()) << "task still running";
        return task.Result();
    }

    static void Pump(const int frames = 1) { Engine::StepFrames(frames, 0.02f); }

    // Compares whole lines including the prefix, so search for "E text", not "text".
    bool Logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }

    Engine::UI::Canvas* canvas = nullptr;
    std::vector<std::string> logs;
    Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> logHandler;
};

}  // namespace PanelTest
