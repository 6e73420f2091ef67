#pragma once
// The process-wide recorder of debug sessions: the flat tree of every state it was shown
// and every event of the flow log. Once a frame it reports to its listeners, the tree
// first; a full report (after BuildTree or RequestFullLog) hands the whole record with
// reset true, any other only the events since the last report with reset false. Nothing
// clears the tree or the full record.
//
// Session files are saved under the persistent-data folder by extension (".stageflow"
// JSON text, ".stageflowbin" compressed) and read back from a full path.
#include <Engine/Behaviour.hpp>
#include <Runtime/Delegate.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Vesk/Stageflow/Debugger/SessionData.hpp"
#include "Vesk/Stageflow/Debugger/StorageManagers.hpp"

namespace Vesk::Stageflow {

class State;

class DebuggerController final : public Engine::Behaviour {
public:
    static constexpr std::array<std::string_view, 2> s_validExtensions{"stageflow", "stageflowbin"};

    using TreeChangedDel = Runtime::Event<const std::vector<HierarchyElement>&>;
    using LogChangedDel = Runtime::Event<const LogRecord&, bool>;

    // The instance; when there is none, or the engine destroyed it, a new one on a new
    // object named "DebuggerController" that survives scene loads.
    static DebuggerController& Instance();

    void BuildTree(const State& root);
    // A preorder walk that appends one element per state not yet in the list.
    static void BuildHierarchyList(const State& state, const State* parent, std::vector<HierarchyElement>& list);
    void RequestFullLog();
    void UpdateLogDirective(const LogEventDirective& event);
    void UpdateLogTransition(const LogEventTransition& event);
    void UpdateTree();
    void UpdateLog();

    // Reports what is pending, then saves the tree and the full record to the path
    // (relative to the persistent-data folder) by its extension; any other path saves nothing.
    void SaveLog(const std::string& path);
    // By the full path's extension; any other path gives false with none for both.
    static bool LoadLog(const std::string& path, OptionalTree& tree, OptionalLog& log);
    // Keeps the newest numberToKeep session files directly in the folder (by last-write
    // time) and deletes the others, each with its ".meta" file. A missing folder: nothing.
    static void DeleteOldLogs(const std::string& folderPath, int numberToKeep);

    const std::vector<HierarchyElement>& HierarchyElements() const noexcept { return hierarchyElements_; }
    const LogRecord& FullLogRecord() const noexcept { return fullLogRecord_; }

    TreeChangedDel OnTreeChanged;
    LogChangedDel OnLogChanged;

    void Update() override;

private:
    std::vector<HierarchyElement> hierarchyElements_;
    LogRecord fullLogRecord_;
    LogRecord diffLogRecord_;
    bool treeChanged_ = false;
    bool logChanged_ = false;
    bool fullLog_ = false;
};

}  // namespace Vesk::Stageflow
