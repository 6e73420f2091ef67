/*
 * Gathers the state hierarchy and log events in one shared controller and passes changes on to
 * listeners. Incoming calls only store data and raise flags; Update, or SaveLog before it writes,
 * turns the flags into OnTreeChanged and OnLogChanged. New events wait in diffLogRecord_ until
 * UpdateLog merges them into fullLogRecord_, so listeners can be given just the news or the whole
 * record. The file ending selects JSON or binary storage.
 */
#include "Vesk/Stageflow/Debugger/DebuggerController.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Vesk/Stageflow/Core/State.hpp"
#include "Vesk/Stageflow/Data/StateDescription.hpp"

namespace Vesk::Stageflow {

namespace fs = std::filesystem;

namespace {

Engine::Ref<DebuggerController>& TheInstance() {
    static Engine::Ref<DebuggerController> instance;
    return instance;
}

bool EndsWith(const std::string_view text, const std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The dot is part of the comparison, so a name that merely ends in the letters of an extension
// does not count.
bool IsSessionFile(const std::string& name) {
    return std::any_of(DebuggerController::s_validExtensions.begin(), DebuggerController::s_validExtensions.end(),
                       [&name](const std::string_view extension) {
                           return EndsWith(name, std::string(".") + std::string(extension));
                       });
}

}  // namespace

DebuggerController& DebuggerController::Instance() {
    Engine::Ref<DebuggerController>& instance = TheInstance();
    // Tested on each call, so the controller is made on first use and made again whenever the
    // stored reference is empty.
    if (!instance) {
        Engine::GameObject& object = Engine::GameObject::Create("DebuggerController");
        instance = Engine::Ref<DebuggerController>(object.AddComponent<DebuggerController>());
        Engine::Object::DontDestroyOnLoad(object);
    }
    return *instance;
}

// Lists a state before its children, depth first: a root A with children B and C, where B has a
// child D, gives A, B, D, C.
void DebuggerController::BuildHierarchyList(const State& state, const State* parent,
                                            std::vector<HierarchyElement>& list) {
    const std::string& id = state.StateGuid();
    // Keeps ids unique, so building the same tree twice adds no second entry. A state already
    // listed is neither refreshed nor descended into.
    if (std::any_of(list.begin(), list.end(), [&id](const HierarchyElement& element) { return element.id == id; })) {
        return;
    }
    std::vector<std::string> children;
    for (const std::unique_ptr<State>& child : state.Children()) {
        children.push_back(child->StateGuid());
    }
    std::optional<std::string> aid;
    if (state.SourceDescription()) {
        aid = state.SourceDescription()->AssetId;
    }
    list.emplace_back(id, std::move(aid), state.InnerStateId(), state.StateName(),
                      parent != nullptr ? std::optional<std::string>(parent->StateGuid()) : std::nullopt,
                      std::move(children));
    for (const std::unique_ptr<State>& child : state.Children()) {
        BuildHierarchyList(*child, &state, list);
    }
}

// Appends to the existing elements, so the trees of several roots end up in one list.
void DebuggerController::BuildTree(const State& root) {
    BuildHierarchyList(root, nullptr, hierarchyElements_);
    RequestFullLog();
}

void DebuggerController::RequestFullLog() {
    treeChanged_ = true;
    // Without this flag UpdateLog would return early and the full log would wait for the next
    // event.
    logChanged_ = true;
    fullLog_ = true;
}

void DebuggerController::UpdateLogDirective(const LogEventDirective& event) {
    diffLogRecord_.AddDirective(event);
    logChanged_ = true;
}

void DebuggerController::UpdateLogTransition(const LogEventTransition& event) {
    diffLogRecord_.AddTransition(event);
    logChanged_ = true;
}

void DebuggerController::UpdateTree() {
    if (!treeChanged_) {
        return;
    }
    // Cleared before the listeners run, so a change they request is kept for the next update.
    treeChanged_ = false;
    OnTreeChanged.Invoke(hierarchyElements_);
}

void DebuggerController::UpdateLog() {
    if (!logChanged_) {
        return;
    }
    logChanged_ = false;
    // Merged before the choice below, so the full record includes the news: with 10 old and 2 new
    // events a full update carries 12 and a partial one 2.
    fullLogRecord_.Add(diffLogRecord_);
    if (fullLog_) {
        OnLogChanged.Invoke(fullLogRecord_, true);
    } else {
        OnLogChanged.Invoke(diffLogRecord_, false);
    }
    diffLogRecord_.Clear();
    fullLog_ = false;
}

void DebuggerController::Update() {
    UpdateTree();
    UpdateLog();
}

void DebuggerController::SaveLog(const std::string& path) {
    // Pending events are merged first, or the saved file would lack them. Listeners are notified
    // as a side effect.
    UpdateTree();
    UpdateLog();
    // A name ending in ".stageflowbin" does not end in ".stageflow", so the order of the two tests
    // does not matter.
    if (EndsWith(path, ".stageflow")) {
        JsonStorageManager().SaveLog(hierarchyElements_, fullLogRecord_, path);
    } else if (EndsWith(path, ".stageflowbin")) {
        BinaryStorageManager().SaveLog(hierarchyElements_, fullLogRecord_, path);
    }
}

bool DebuggerController::LoadLog(const std::string& path, OptionalTree& tree, OptionalLog& log) {
    if (EndsWith(path, ".stageflow")) {
        return JsonStorageManager().LoadLog(path, tree, log);
    }
    if (EndsWith(path, ".stageflowbin")) {
        return BinaryStorageManager().LoadLog(path, tree, log);
    }
    // An unknown ending gives the same answer as a missing file: empty outputs and false.
    tree.reset();
    log.reset();
    return false;
}

void DebuggerController::DeleteOldLogs(const std::string& folderPath, const int numberToKeep) {
    std::error_code error;
    if (!fs::is_directory(folderPath, error)) {
        return;
    }
    std::vector<std::pair<fs::file_time_type, fs::path>> sessions;
    for (const fs::directory_entry& entry : fs::directory_iterator(folderPath, error)) {
        if (entry.is_regular_file(error) && IsSessionFile(entry.path().filename().string())) {
            sessions.emplace_back(entry.last_write_time(error), entry.path());
        }
    }
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Sessions are sorted newest first, so those from index numberToKeep on are the old ones: of 5
    // files with 3 to keep, indexes 3 and 4 go. A negative number counts as 0 and removes them
    // all.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, numberToKeep)); i < sessions.size(); ++i) {
        // The companion file goes too; when there is none, remove does nothing and reports no
        // error.
        fs::remove(sessions[i].second.string() + ".meta", error);
        fs::remove(sessions[i].second, error);
    }
}

}  // namespace Vesk::Stageflow
