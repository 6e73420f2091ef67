#pragma once
// A clean engine and clean flow registries per test, the log captured, and small parts
// for trees wired by hand: a logic that writes its calls to a journal and can be told to
// send, a loadable that hands out a given logic (at once or when the test says so), and a
// log sink that keeps every event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Engine.hpp>
#include <Vesk/Stageflow/Core/State.hpp>
#include <Vesk/Stageflow/Core/StateMachineContext.hpp>
#include <Vesk/Stageflow/Data/StateLoadableDescription.hpp>
#include <Vesk/Stageflow/Logic/StateLogic.hpp>
#include <Vesk/Stageflow/Utility/StageflowReset.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FlowTest {

using namespace Vesk::Stageflow;

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes "name.Call(args)" for every call; sends through `sendOnUpdate` on its next update.
class RecordingLogic : public StateLogic {
public:
    explicit RecordingLogic(std::string name = "logic") : name_(std::move(name)) {}

    void StateAttached(IStateLogicInterface& owner) override {
        StateLogic::StateAttached(owner);
        Note("Attached()");
    }
    void StateEnter(const std::int32_t port) override { Note("Enter(" + std::to_string(port) + ")"); }
    void StateSignalReceived(const std::int32_t port, const bool isEntry) override {
        Note("Signal(" + std::to_string(port) + (isEntry ? ",entry)" : ",live)"));
    }
    void StateUpdate() override {
        if (sendOnUpdate) {
            const std::int32_t port = *sendOnUpdate;
            sendOnUpdate.reset();
            StateSendSignal(port, parameters);
        }
    }
    void StateExit(const std::optional<std::int32_t> port) override {
        Note("Exit(" + (port ? std::to_string(*port) : std::string("none")) + ")");
    }

    std::optional<std::int32_t> sendOnUpdate;
    SignalParameters parameters;
    using StateLogic::Owner;

private:
    void Note(const std::string& call) { Journal().push_back(name_ + "." + call); }
    std::string name_;
};

// Hands out its logic: within Load when `atOnce`, otherwise once Complete() is called.
class TestLoadable : public StateLoadableDescription {
public:
    explicit TestLoadable(std::shared_ptr<IStateLogic> logic, const bool atOnce = true)
        : logic_(std::move(logic)), atOnce_(atOnce) {}

    AsyncLoadState State() const override { return state_; }
    StateLogicRef Logic() const override { return state_ == AsyncLoadState::Loaded ? StateLogicRef(logic_) : nullptr; }
    AsyncLoadState Load(StateMachineContext&, IStateLogicInterface&, LoadResultCallback, const std::any&) override {
        ++loads;
        state_ = atOnce_ ? AsyncLoadState::Loaded : AsyncLoadState::LoadInProgress;
        return state_;
    }
    void Unload() override {
        ++unloads;
        state_ = AsyncLoadState::Unloaded;
    }
    std::unique_ptr<StateLoadableDescription> Clone() const override {
        return std::make_unique<TestLoadable>(logic_, atOnce_);
    }
    bool CompletesWithinLoad() const override { return atOnce_ || claimsAtomic; }
    std::string ToString() const override { return "TestLoadable"; }

    void Complete() { state_ = AsyncLoadState::Loaded; }

    int loads = 0;
    int unloads = 0;
    bool claimsAtomic = false;  // says it completes within Load while it does not

private:
    std::shared_ptr<IStateLogic> logic_;
    bool atOnce_;
    AsyncLoadState state_ = AsyncLoadState::Unloaded;
};

class RecordingSink : public IStateMachineLogSink {
public:
    void AddLogEventDirective(const LogEventDirective& event) override { directives.push_back(event); }
    void AddLogEventTransition(const LogEventTransition& event) override { transitions.push_back(event); }

    // "Name:Old>New" for every transition, in order.
    std::vector<std::string> TransitionTexts() const {
        std::vector<std::string> texts;
        for (const LogEventTransition& event : transitions) {
            texts.push_back(event.m_stateName + ":" + event.m_oldState + ">" + event.m_newState);
        }
        return texts;
    }
    // "Name:NewState" for every transition into the given inner state.
    std::vector<std::string> Entered(const std::string& innerState) const {
        std::vector<std::string> names;
        for (const LogEventTransition& event : transitions) {
            if (event.m_newState == innerState) {
                names.push_back(event.m_stateName);
            }
        }
        return names;
    }

    std::vector<LogEventDirective> directives;
    std::vector<LogEventTransition> transitions;
};

class FlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ResetStageflowForTests();
        Journal().clear();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(
            [this](const std::string& condition, const std::string&, Engine::LogType type) {
                lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + condition);
            });
    }

    void TearDown() override {
        Engine::Reset();
        ResetStageflowForTests();
        Engine::Debug::SetConsoleOutput(true);
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // A state without a description whose port Ids equal their indices.
    std::unique_ptr<State> MakeState(const std::string& name, const int inputs, const int outputs,
                                     State* parent = nullptr, std::shared_ptr<IStateLogic> logic = nullptr,
                                     const bool loadOnParentEnter = false) {
        std::unique_ptr<StateLoadableDescription> loadable;
        if (logic) {
            loadable = std::make_unique<TestLoadable>(std::move(logic));
        }
        auto state = std::make_unique<State>(name, inputs, outputs, loadOnParentEnter, std::move(loadable), context,
                                             parent);
        std::vector<PortDescription> in;
        std::vector<PortDescription> out;
        for (int i = 0; i < inputs; ++i) {
            in.emplace_back(i, "");
        }
        for (int i = 0; i < outputs; ++i) {
            out.emplace_back(i, "");
        }
        state->SetInputPorts(std::move(in));
        state->SetOutputPorts(std::move(out));
        return state;
    }

    // One frame of the driver: transitions, then updates.
    static void Tick(State& top) {
        top.UpdateTransitions();
        top.Update();
    }

    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    StateMachineContext context{sink, {}};
    std::vector<std::string> lines;
};

}  // namespace FlowTest
