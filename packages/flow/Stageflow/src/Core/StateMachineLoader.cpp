/*
 * Runs a state machine from a scene component. Start creates the context and loads the root
 * description, a coroutine then loads the nested descriptions level by level, and the finished
 * tree is hung under a StateRoot that Update drives each frame. Until that root exists, or after a
 * failed load or build, Update does nothing. The load callback and the coroutine both work on this
 * object's members, so the context has to be in place before either of them runs.
 */
#include "Vesk/Stageflow/Core/StateMachineLoader.hpp"

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Transform.hpp>

#include <fmt/format.h>

#include "Vesk/Stageflow/Core/StateTreeBuilder.hpp"
#include "Vesk/Stageflow/Data/StateDescription.hpp"
#include "Vesk/Stageflow/Debugger/DebuggerController.hpp"
#include "Vesk/Stageflow/Debugger/StateMachineLog.hpp"

namespace Vesk::Stageflow {

namespace {

// The containing guid is part of the key because an entry is looked up within its own description:
// entry "x" in descriptions "A" and "B" gives "A#x" and "B#x", two separate loads.
std::string KeyOf(const StateDescription& containing, const InnerStateDescription& entry) {
    return containing.Guid() + "#" + entry.m_guid;
}

}  // namespace

StateMachineLoader::~StateMachineLoader() = default;

std::string StateMachineLoader::SessionFileName(const std::string& logsPath, const Runtime::DateTime& localTime,
                                                const bool asText) {
    // Fields are zero-padded, so the names sort by time: minute 5 is written as 05. Hyphens stand
    // between the time fields because a colon is not allowed in Windows file names.
    return fmt::format("{}/{:04}-{:02}-{:02} {:02}-{:02}-{:02}.{}", logsPath, localTime.Year(), localTime.Month(),
                       localTime.Day(), localTime.Hour(), localTime.Minute(), localTime.Second(),
                       asText ? "stageflow" : "stageflowbin");
}

void StateMachineLoader::Start() {
    Engine::GameObject& loaded = Engine::GameObject::Create("Loaded");
    loaded.transform().SetParent(&transform(), false);
    loaded.transform().SetPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());

    // Stays null when logging is off; OnDestroy later tests the context's log to decide whether
    // there is a session to save.
    std::shared_ptr<IStateMachineLogSink> log;
    if (LoggingOn()) {
        debugger_ = Engine::Ref<DebuggerController>(DebuggerController::Instance());
        log = std::make_shared<StateMachineLog>(settings_->LogHighlightColor(), settings_->OutputLogs(),
                                                settings_->SimplifyLog());
    }
    stateMachineContext_ =
        std::make_unique<StateMachineContext>(std::move(log), Engine::Ref<Engine::Transform>(loaded.transform()));

    if (!rootStateReference_ || !rootStateReference_->IsValid()) {
        Engine::Debug::LogError("No root state defined! State machine cannot start!");
        return;
    }
    const std::shared_ptr<StateDescriptionReference::LoadHandle> handle = rootStateReference_->Load();
    // The load may complete after this component is gone. The callback captures a raw this, so it
    // first checks the weak token and touches no member once that has expired.
    const std::weak_ptr<bool> alive = alive_;
    handle->AddCompleted([this, alive, handle](Engine::AsyncOperation&) {
        if (alive.lock()) {
            RootStateLoaded(*handle);
        }
    });
}

void StateMachineLoader::RootStateLoaded(const StateDescriptionReference::LoadHandle& handle) {
    if (handle.Status() == Engine::AsyncOperationStatus::Succeeded) {
        rootStateAsset_ = handle.Result();
    } else {
        Engine::Debug::LogError("Error loading the root state reference!");
    }
    if (!rootStateAsset_) {
        return;
    }
    // The root is created before the description tree because the builder receives it as the
    // parent, and the named data is set on it before any state is built.
    rootState_ = std::make_unique<StateRoot>(*stateMachineContext_, stateLogicForRoot_);
    for (const NamedDynamicData& entry : namedDynamicData_) {
        if (entry.StateObject) {
            rootState_->SetNamedDynamicData(entry.Name, entry.StateObject);
        }
    }
    StartCoroutine(LoadAndBuildStates(rootStateAsset_));
}

// The description is taken by value so that the coroutine frame keeps it alive across the yields.
Engine::Routine StateMachineLoader::LoadAndBuildStates(std::shared_ptr<StateDescription> description) {
    if (!description) {
        Engine::Debug::LogError("State description missing! State cannot be built!");
        co_return;
    }
    using Handle = std::shared_ptr<StateDescriptionReference::LoadHandle>;
    std::vector<Handle> operations;
    std::map<std::string, Handle> loads;
    const auto queueChildren = [&operations, &loads](StateDescription& containing) {
        for (InnerStateDescription& entry : containing.innerStates) {
            const std::string key = KeyOf(containing, entry);
            // A description that is met again yields the same keys, so its children are not loaded
            // twice. This also ends the walk when descriptions contain each other.
            if (loads.count(key) == 0) {
                Handle handle = entry.ReferencedStateRef.Load();
                operations.push_back(handle);
                loads.emplace(key, std::move(handle));
            }
        }
    };
    queueChildren(*description);
    // Level by level, one load awaited at a time; each loaded description adds its children.
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // The handle is copied because queueChildren below can grow and reallocate the vector; the
        // loop uses an index for the same reason. With children A and B, where A contains C, the
        // list grows from A, B to A, B, C while A is handled.
        const Handle operation = operations[i];
        while (!operation->isDone()) {
            co_yield nullptr;
        }
        // A failed load adds no children and does not stop the others. The lookup below returns
        // null for it, and the builder logs that child and leaves it out.
        if (operation->Status() == Engine::AsyncOperationStatus::Succeeded && operation->Result()) {
            queueChildren(*operation->Result());
        }
    }

    const StateTreeBuilder::DescriptionLookup lookup =
        [&loads](const StateDescription& containing,
                 const InnerStateDescription& entry) -> std::shared_ptr<const StateDescription> {
        const auto found = loads.find(KeyOf(containing, entry));
        if (found == loads.end() || found->second->Status() != Engine::AsyncOperationStatus::Succeeded) {
            return nullptr;
        }
        return found->second->Result();
    };
    std::any existing;
    // Without an existing context the std::any stays empty, rather than holding a null reference
    // that would count as a value.
    if (existingContextToUseForLoad_) {
        existing = existingContextToUseForLoad_;
    }
    OnTopStateBuilt(StateTreeBuilder::Build(description, *stateMachineContext_, rootState_.get(), existing, lookup));
}

void StateMachineLoader::OnTopStateBuilt(std::unique_ptr<State> top) {
    if (!top) {
        // The top description is missing: logged by the builder; the flow stays idle.
        rootState_.reset();
        return;
    }
    StateRoot& root = *rootState_;
    root.SetInputPorts({PortDescription(0, "Input 0")});
    root.SetOutputPorts({PortDescription(1, "Output 0")});
    // Taken before the move: ownership passes to the root, but the state stays at the same
    // address, so the reference still serves for the links below.
    State& topState = *top;
    root.AddChild(std::move(top));
    if (!topState.InputPorts().empty()) {
        // Point 0 is the id of the root's input port set above, and 1 below is that of its output
        // port. Each is tied to the first port of the top state; a side without ports is left
        // unlinked.
        root.LinkChildToInPoint(topState, 0, topState.InputPorts().front().id, LinkType::Transition);
    }
    if (!topState.OutputPorts().empty()) {
        root.LinkChildToOutPoint(topState, 1, topState.OutputPorts().front().id, LinkType::Transition);
    }
    // Started after linking, since the signal enters at the root's input 0 and needs the link to
    // reach the top state.
    root.Begin();
    if (LoggingOn() && debugger_) {
        debugger_->BuildTree(root);
    }
}

void StateMachineLoader::Update() {
    if (rootState_) {
        rootState_->UpdateTransitions();
        rootState_->Update();
    }
}

void StateMachineLoader::OnApplicationQuit() {
    if (rootState_) {
        rootState_->End();
    }
    isApplicationQuitting_ = true;
}

void StateMachineLoader::OnDestroy() {
    // When the application quits, OnApplicationQuit has already ended the tree, and the flag
    // prevents a second End. Otherwise the tree is ended here and given one last Update by hand,
    // as no later frame will do it.
    if (!isApplicationQuitting_ && rootState_) {
        rootState_->End();
        Update();
    }
    if (stateMachineContext_ && stateMachineContext_->Log() != nullptr) {
        DebuggerController& debugger = debugger_ ? *debugger_ : DebuggerController::Instance();
        debugger.SaveLog(SessionFileName(settings_->LogsPath(), Runtime::DateTime::Now(), settings_->SaveLogDataAsText()));
        DebuggerController::DeleteOldLogs(Engine::Application::persistentDataPath() + "/" + settings_->LogsPath(),
                                          settings_->MaxNumDebugLogs());
    }
    if (rootStateReference_) {
        rootStateReference_->Release();
    }
}

}  // namespace Vesk::Stageflow
