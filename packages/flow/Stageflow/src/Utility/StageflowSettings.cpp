/*
 * Reads the Stageflow settings from JSON and derives full folder paths and type names from them.
 * ReadFile loads a bounded file and hands it to ReadText, which checks size and shape and then
 * lays the fields it finds over a default-built object. Bad input throws a FormatException that
 * names the file, the field and the problem. The Full...Path methods build on projectPath_, which
 * OnEnable computes and ReadText does not set, so OnEnable has to run before they are used.
 */
#include "Vesk/Stageflow/Utility/StageflowSettings.hpp"

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <FileIo/FileIo.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Vesk/Json/JsonSerializer.hpp>

#include <fmt/format.h>


#include "Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp"

namespace Vesk::Stageflow {

namespace {

using json = nlohmann::json;

// This is 1048576 bytes. ReadFile applies it while reading, and ReadText applies it again for text
// that did not come from a file.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Gives messages such as "settings.json: m_maxNumDebugLogs must be a whole number from 0 to 100".
[[noreturn]] void Fail(const std::string_view file, const std::string_view field, const std::string_view problem) {
    throw Runtime::FormatException(fmt::format("{}: {} {}", file, field, problem));
}

// Reads single fields with a type check. A field that is missing or null leaves the output as it
// was, which is how defaults survive. The reader holds a reference and a view, so the JSON and the
// file name must outlive it.
class FieldReader {
public:
    FieldReader(const json& root, const std::string_view file) : root_(root), file_(file) {}

    void Text(const char* field, std::string& out) const {
        if (const json* value = Find(field)) {
            if (!value->is_string()) {
                Fail(file_, field, "must be a text");
            }
            out = value->get<std::string>();
        }
    }
    // A null in the file does not clear the optional; it counts as absent and the earlier value
    // stays.
    void OptionalText(const char* field, std::optional<std::string>& out) const {
        if (const json* value = Find(field)) {
            if (!value->is_string()) {
                Fail(file_, field, "must be a text");
            }
            out = value->get<std::string>();
        }
    }
    void Bool(const char* field, bool& out) const {
        if (const json* value = Find(field)) {
            if (!value->is_boolean()) {
                Fail(file_, field, "must be true or false");
            }
            out = value->get<bool>();
        }
    }
    void Int(const char* field, std::int32_t& out, const std::int32_t min, const std::int32_t max) const {
        if (const json* value = Find(field)) {
            // The type is tested before get, which would throw a JSON error without the file and
            // field for a text. 3 is accepted, while 3.0 and "3" are refused.
            if (!value->is_number_integer() || value->get<std::int64_t>() < min || value->get<std::int64_t>() > max) {
                Fail(file_, field, fmt::format("must be a whole number from {} to {}", min, max));
            }
            out = static_cast<std::int32_t>(value->get<std::int64_t>());
        }
    }
    void Color(const char* field, Engine::UI::Color& out) const {
        const json* value = Find(field);
        if (value == nullptr) {
            return;
        }
        if (!value->is_object()) {
            Fail(file_, field, "must be an object with r, g, b and a");
        }
        float* const channels[] = {&out.r, &out.g, &out.b, &out.a};
        const char* const names[] = {"r", "g", "b", "a"};
        // Channels are optional one by one: {"r": 0.5} changes red and leaves the other three at
        // their defaults. A channel given as null is refused, unlike a whole field given as null.
        for (int i = 0; i < 4; ++i) {
            const auto found = value->find(names[i]);
            if (found == value->end()) {
                continue;
            }
            if (!found->is_number() || found->get<double>() < 0.0 || found->get<double>() > 1.0) {
                // The channel is added to the field name, so an r of 1.5 is reported under
                // "m_logHighlightColor.r".
                Fail(file_, std::string(field) + "." + names[i], "must be a number from 0 to 1");
            }
            *channels[i] = found->get<float>();
        }
    }
    void Texts(const char* field, std::vector<std::string>& out) const {
        const json* value = Find(field);
        if (value == nullptr) {
            return;
        }
        if (!value->is_array() || value->size() > 4096) {
            Fail(file_, field, "must be a list of at most 4096 texts");
        }
        // The list in the file replaces the default one instead of adding to it, so an empty list
        // leaves no entries.
        out.clear();
        for (const json& item : *value) {
            if (!item.is_string()) {
                Fail(file_, field, "must hold texts only");
            }
            out.push_back(item.get<std::string>());
        }
    }
    const json* Find(const char* field) const {
        const auto found = root_.find(field);
        // Null is treated like a missing field, so the readers need just one test.
        return found == root_.end() || found->is_null() ? nullptr : &*found;
    }

private:
    const json& root_;
    std::string_view file_;
};

// The path operator drops the base when the second part is absolute. On a POSIX system
// "/work/Game/" with "Logs" gives "/work/Game/Logs", but with "/tmp" it gives "/tmp".
std::string Combine(const std::string& base, const std::string_view relative) {
    return (std::filesystem::path(base) / std::filesystem::path(std::string(relative))).string();
}

}  // namespace

void StageflowSettings::Reset() {
    const StageflowSettings defaults;
    // Resetting leaves the console output, the tips switch, the version, the registered
    // types and the initial state as they are.
    const bool outputLogs = outputLogs_;
    const bool showTips = showTips_;
    // The larger members are moved out, not copied, because the assignment below overwrites them
    // anyway. They must be saved before it and put back after it.
    std::optional<std::string> versionId = std::move(versionId_);
    std::vector<std::string> registeredTypes = std::move(registeredTypes_);
    std::shared_ptr<StateDescription> initialState = std::move(initialState_);
    // The project path is kept as well, since it comes from OnEnable and the defaults would
    // discard it.
    std::string projectPath = std::move(projectPath_);
    *this = defaults;
    outputLogs_ = outputLogs;
    showTips_ = showTips;
    versionId_ = std::move(versionId);
    registeredTypes_ = std::move(registeredTypes);
    initialState_ = std::move(initialState);
    projectPath_ = std::move(projectPath);
}

void StageflowSettings::OnEnable() {
    std::string path = Engine::Application::dataPath();
    // Each "/Assets", 7 characters long, is cut down to a slash, so "/work/Game/Assets" becomes
    // "/work/Game/". The search goes on one past that slash, so the loop moves forward.
    for (std::size_t at = path.find("/Assets"); at != std::string::npos; at = path.find("/Assets", at + 1)) {
        path.replace(at, 7, "/");
    }
    projectPath_ = path;
}

std::vector<std::string> StageflowSettings::RegisteredTypes() const {
    std::vector<std::string> types;
    for (const std::string& name : registeredTypes_) {
        // Names match without regard to case, and the result carries the spelling of the type
        // registry. An unknown name is logged and left out, so the result can be shorter than
        // registeredTypes_.
        if (const StateMachineTypes::Entry* const entry = StateMachineTypes::FindIgnoreCase(name)) {
            types.push_back(entry->fullName);
        } else {
            Engine::Debug::LogError("Stageflow: Registered type not found: '" + name + "'.\nAre you missing an assembly?");
        }
    }
    return types;
}

std::string StageflowSettings::FullGeneratedCodePath() const { return Combine(projectPath_, generatedCodePath_); }
std::string StageflowSettings::FullStateAssetPath() const { return Combine(projectPath_, statesPath_); }
std::string StageflowSettings::FullLogsPath() const { return Combine(projectPath_, logsPath_); }
std::string StageflowSettings::FullDocsPath() const { return Combine(projectPath_, DocsFolderPath); }

std::shared_ptr<StageflowSettings> StageflowSettings::ReadText(const std::string_view text,
                                                                const std::string_view fileName) {
    // The size is checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxSettingsBytes) {
        Fail(fileName, "text", fmt::format("is longer than {} bytes", kMaxSettingsBytes));
    }
    json root;
    try {
        root = Json::JsonSerializer::ParseChecked(text);
    } catch (const nlohmann::json::exception& error) {
        Fail(fileName, "text", std::string("is not JSON: ") + error.what());
    }
    // A valid JSON text can also be a list or a bare number, which has no named fields to read.
    if (!root.is_object()) {
        Fail(fileName, "text", "must be an object");
    }
    // If a field below fails, the exception releases this half-filled object, so the caller does
    // not receive partial settings.
    auto settings = std::make_shared<StageflowSettings>();
    const FieldReader read(root, fileName);
    read.Text("m_settingsFolderPath", settings->settingsFolderPath_);
    read.Text("m_statesPath", settings->statesPath_);
    read.Text("m_generatedCodePath", settings->generatedCodePath_);
    read.Text("m_logsPath", settings->logsPath_);
    read.Bool("m_enableLogging", settings->enableLogging_);
    read.Bool("m_outputLogs", settings->outputLogs_);
    read.Bool("m_simplifyLog", settings->simplifyLog_);
    read.Bool("m_saveLogDataAsText", settings->saveLogDataAsText_);
    read.Bool("m_useAddressedStates", settings->useAddressedStates_);
    read.Bool("m_createAddresses", settings->createAddresses_);
    // The field's former, misspelt name is still read.
    read.Bool("m_loadLatestDegubLog", settings->loadLatestDebugLog_);
    // Read second on purpose: when a file holds both spellings, the correct one wins.
    read.Bool("m_loadLatestDebugLog", settings->loadLatestDebugLog_);
    read.Bool("m_showTreeHeader", settings->showTreeHeader_);
    read.Bool("m_showTips", settings->showTips_);
    read.Bool("m_disableStringSignals", settings->disableStringSignals_);
    read.Color("m_logHighlightColor", settings->logHighlightColor_);
    read.Int("m_maxNumDebugLogs", settings->maxNumDebugLogs_, 0, 100);
    read.OptionalText("m_versionId", settings->versionId_);
    read.Bool("m_alignByFrame", settings->alignByFrame_);
    read.Bool("m_colorizeLines", settings->colorizeLines_);
    read.Bool("m_simplifyGraph", settings->simplifyGraph_);
    read.Bool("m_showBlackboard", settings->showBlackboard_);
    // Int writes to an int32, so the enum goes through a local that starts at the default. The
    // range 0 to 3 is checked before the cast back.
    std::int32_t lines = static_cast<std::int32_t>(settings->squareLines_);
    read.Int("m_squareLines", lines, 0, 3);
    settings->squareLines_ = static_cast<LinesStyle>(lines);
    read.Texts("m_registeredTypes", settings->registeredTypes_);
    return settings;
}

std::shared_ptr<StageflowSettings> StageflowSettings::ReadFile(const std::filesystem::path& path) {
    // The result is checked before use, and the reader's error text becomes part of the exception.
    const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kMaxSettingsBytes);
    if (!read.Ok()) {
        Fail(path.string(), "file", fmt::format("cannot be read ({})", read.error));
    }
    return ReadText(read.content, path.string());
}

}  // namespace Vesk::Stageflow
