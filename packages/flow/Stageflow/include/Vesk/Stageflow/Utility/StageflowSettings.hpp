#pragma once
// The package's settings asset: the authoring tools' folders and switches, and what the
// loader reads at run time (logging, the log colour, the session format, the logs folder
// and how many sessions to keep). Read from a JSON asset by field name; a field that is
// absent keeps its default, a field of the wrong kind or out of range is an error naming
// the file and the field.
#include <Engine/UI/Color.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk::Stageflow {

class StateDescription;
struct StateMachineTypesEntry;

class StageflowSettings {
public:
    enum class LinesStyle : std::int32_t { Curved = 0, Square = 1, Angled = 2, Max = 3 };

    static constexpr std::string_view SettingsAssetName = "StageflowSettings.asset";
    static constexpr std::string_view DefaultSettingsFolderPath = "Assets/Stageflow/";
    static constexpr std::string_view DefaultSettingsFullPath = "Assets/Stageflow/StageflowSettings.asset";
    static constexpr std::string_view DocsFolderPath = "Packages/com.vesk.stageflow/Documentation/";

    StageflowSettings() = default;
    // Puts every field that resetting touches back to its default.
    void Reset();
    // When the asset is enabled: ProjectPath is the data path with every "/Assets" made "/".
    void OnEnable();

    // Reads the settings from a JSON text; FormatException "<file>: <field> <problem>".
    static std::shared_ptr<StageflowSettings> ReadText(std::string_view text, std::string_view fileName);
    static std::shared_ptr<StageflowSettings> ReadFile(const std::filesystem::path& path);

    const std::string& SettingsFolderPath() const noexcept { return settingsFolderPath_; }
    void SetSettingsFolderPath(std::string value) { settingsFolderPath_ = std::move(value); }
    const std::string& StatesPath() const noexcept { return statesPath_; }
    void SetStatesPath(std::string value) { statesPath_ = std::move(value); }
    const std::string& GeneratedCodePath() const noexcept { return generatedCodePath_; }
    void SetGeneratedCodePath(std::string value) { generatedCodePath_ = std::move(value); }
    const std::string& LogsPath() const noexcept { return logsPath_; }
    void SetLogsPath(std::string value) { logsPath_ = std::move(value); }
    bool EnableLogging() const noexcept { return enableLogging_; }
    void SetEnableLogging(const bool value) noexcept { enableLogging_ = value; }
    bool OutputLogs() const noexcept { return outputLogs_; }
    void SetOutputLogs(const bool value) noexcept { outputLogs_ = value; }
    bool SimplifyLog() const noexcept { return simplifyLog_; }
    void SetSimplifyLog(const bool value) noexcept { simplifyLog_ = value; }
    bool SaveLogDataAsText() const noexcept { return saveLogDataAsText_; }
    void SetSaveLogDataAsText(const bool value) noexcept { saveLogDataAsText_ = value; }
    bool UseAddressedStates() const noexcept { return useAddressedStates_; }
    void SetUseAddressedStates(const bool value) noexcept { useAddressedStates_ = value; }
    bool CreateAddresses() const noexcept { return createAddresses_; }
    void SetCreateAddresses(const bool value) noexcept { createAddresses_ = value; }
    bool LoadLatestDebugLog() const noexcept { return loadLatestDebugLog_; }
    void SetLoadLatestDebugLog(const bool value) noexcept { loadLatestDebugLog_ = value; }
    bool ShowTreeHeader() const noexcept { return showTreeHeader_; }
    void SetShowTreeHeader(const bool value) noexcept { showTreeHeader_ = value; }
    bool ShowTips() const noexcept { return showTips_; }
    void SetShowTips(const bool value) noexcept { showTips_ = value; }
    bool DisableStringSignals() const noexcept { return disableStringSignals_; }
    // Writes the field only when the value differs.
    void SetDisableStringSignals(const bool value) noexcept {
        if (disableStringSignals_ != value) {
            disableStringSignals_ = value;
        }
    }
    const Engine::UI::Color& LogHighlightColor() const noexcept { return logHighlightColor_; }
    void SetLogHighlightColor(const Engine::UI::Color& value) noexcept { logHighlightColor_ = value; }
    std::int32_t MaxNumDebugLogs() const noexcept { return maxNumDebugLogs_; }
    void SetMaxNumDebugLogs(const std::int32_t value) noexcept { maxNumDebugLogs_ = value; }
    const std::optional<std::string>& VersionId() const noexcept { return versionId_; }
    void SetVersionId(std::optional<std::string> value) { versionId_ = std::move(value); }
    bool AlignByFrame() const noexcept { return alignByFrame_; }
    void SetAlignByFrame(const bool value) noexcept { alignByFrame_ = value; }
    bool ColorizeLines() const noexcept { return colorizeLines_; }
    void SetColorizeLines(const bool value) noexcept { colorizeLines_ = value; }
    bool SimplifyGraph() const noexcept { return simplifyGraph_; }
    void SetSimplifyGraph(const bool value) noexcept { simplifyGraph_ = value; }
    // Reads false whatever is stored; writing stores the field.
    bool ShowBlackboard() const noexcept { return false; }
    void SetShowBlackboard(const bool value) noexcept { showBlackboard_ = value; }
    LinesStyle SquareLines() const noexcept { return squareLines_; }
    void SetSquareLines(const LinesStyle value) noexcept { squareLines_ = value; }
    const std::string& ProjectPath() const noexcept { return projectPath_; }
    void SetProjectPath(std::string value) { projectPath_ = std::move(value); }
    const std::shared_ptr<StateDescription>& InitialState() const noexcept { return initialState_; }

    // The stored names of registered types.
    const std::vector<std::string>& RegisteredTypeNames() const noexcept { return registeredTypes_; }
    // The names that resolve to a registered class, in order; each other name logs
    // "Stageflow: Registered type not found: '<name>'.\nAre you missing an assembly?".
    std::vector<std::string> RegisteredTypes() const;
    void SetRegisteredTypes(std::vector<std::string> qualifiedNames) { registeredTypes_ = std::move(qualifiedNames); }

    std::string SettingsFullPath() const { return settingsFolderPath_ + std::string(SettingsAssetName); }
    std::string FullGeneratedCodePath() const;
    std::string FullStateAssetPath() const;
    std::string FullLogsPath() const;
    std::string FullDocsPath() const;

private:
    std::string settingsFolderPath_ = "Assets/Stageflow/";
    std::string statesPath_ = "Assets/Stageflow/States";
    std::string generatedCodePath_ = "Assets/Stageflow/GeneratedCode";
    std::string logsPath_ = "Assets/Stageflow/Logs";
    bool enableLogging_ = false;
    bool outputLogs_ = false;
    bool simplifyLog_ = false;
    bool saveLogDataAsText_ = false;
    bool useAddressedStates_ = false;
    bool createAddresses_ = true;
    bool loadLatestDebugLog_ = true;
    bool showTreeHeader_ = false;
    bool showTips_ = true;
    bool disableStringSignals_ = false;
    Engine::UI::Color logHighlightColor_ = Engine::UI::Color::White();
    std::int32_t maxNumDebugLogs_ = 20;
    std::optional<std::string> versionId_;
    bool alignByFrame_ = false;
    bool colorizeLines_ = true;
    bool simplifyGraph_ = false;
    bool showBlackboard_ = true;
    LinesStyle squareLines_ = LinesStyle::Curved;
    std::vector<std::string> registeredTypes_;
    std::shared_ptr<StateDescription> initialState_;
    std::string projectPath_;
};

}  // namespace Vesk::Stageflow
