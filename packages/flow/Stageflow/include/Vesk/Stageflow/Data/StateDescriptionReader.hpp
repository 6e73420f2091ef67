#pragma once
// Reads description assets from their JSON files. One file holds one description; its
// members are the description's stored fields:
//
//   { "InputPorts": [{"Id": 0, "Name": "Start"}], "OutputPorts": [{"Id": 1, "Name": "Quit"}],
//     "Loadable": {"kind": "Class", "m_classFullName": "Game.MenuLogic"},
//     "InputLinks": [{"TargetGuid": "…", "SourcePoint": 0, "TargetPoint": 0, "LinkType": "Transition"}],
//     "DynamicData": [{"serializedKey": "Title", "serializedValue": "Menu"}],
//     "InnerStates": [{"m_guid": "…", "Name": "Menu", "ReferencedStateRef": {"stateDescription": "Menu"},
//                      "LoadOnParentEnter": false, "InheritAllParentStateConfig": false,
//                      "OutgoingLinks": […], "StateConfig": […], "InheritanceAliases": [{"Key": "a", "Value": "b"}]}] }
//
// A direct reference names another description (its file name without ".json"); an
// addressed one gives {"addressed": true, "stateDescriptionAddress": "<asset guid>"}.
// Configuration items also accept their former member names ("Key", "Value", "Type",
// "objString"). Limits: regular files only, at most kMaxFileBytes, nesting at most
// Runtime::kMaxJsonDepth, at most kMaxEntries items in any list, every number checked
// against its field's range. Every error is a Runtime::FormatException
// "<file>: <field> <problem>".
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Vesk/Stageflow/Data/StateDescription.hpp"

namespace Vesk::Stageflow {

class StateDescriptionReader {
public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxEntries = 4096;

    // The description a direct reference names; nullptr when there is none of that name
    // (an error naming the field). May throw FormatException itself.
    using ReferenceResolver = std::function<std::shared_ptr<StateDescription>(const std::string& name)>;
    // Makes a loadable from its JSON object ("kind" picks the reader).
    using LoadableReader = std::function<std::shared_ptr<StateLoadableDescription>(
        const nlohmann::json& object, std::string_view file, const std::string& field)>;

    // One description from JSON text; fileName names the asset in errors and gives the
    // description its name (without ".json").
    static std::shared_ptr<StateDescription> ReadText(std::string_view text, std::string_view fileName,
                                                      const ReferenceResolver& resolve);
    static std::shared_ptr<StateDescription> ReadFile(const std::filesystem::path& path,
                                                      const ReferenceResolver& resolve);

    // Adds or replaces the reader of a loadable kind. "Class" is built in.
    static void RegisterLoadableKind(const std::string& kind, LoadableReader reader);

    // "<file>: <field> <problem>" as a FormatException.
    [[noreturn]] static void Fail(std::string_view file, std::string_view field, std::string_view problem);
};

}  // namespace Vesk::Stageflow
