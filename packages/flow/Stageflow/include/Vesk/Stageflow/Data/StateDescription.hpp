#pragma once
// A flow is authored as description assets: one StateDescription per kind of state, with
// its ports, the loadable that gives a state its logic, named values, its child entries
// and the links between them. Descriptions are read from JSON files
// (StateDescriptionReader); the builder makes one State per description and child entry.
#include <Engine/Object.hpp>
#include <Engine/Ref.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/Stageflow/Core/Inspection.hpp"
#include "Vesk/Stageflow/Data/StateDescriptionReference.hpp"
#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {

class StateDescription;

struct LinkDescription final : IInspectableLink {
    std::string targetGuid;      // the m_guid of the child entry the link leads to
    bool targetIsParent = false; // the link leads to an output of the containing description
    std::int32_t sourcePoint = 0;
    std::int32_t targetPoint = 0;
    Stageflow::LinkType linkType = Stageflow::LinkType::Transition;

    std::string TargetGuid() const override { return targetGuid; }
    bool TargetIsParent() const override { return targetIsParent; }
    std::int32_t SourcePoint() const override { return sourcePoint; }
    std::int32_t TargetPoint() const override { return targetPoint; }
    Stageflow::LinkType LinkType() const override { return linkType; }
};

struct StringPair {
    std::string Key;
    std::string Value;
    bool operator==(const StringPair&) const = default;
};

// A typed value with its stored forms: plain text for values a text converts to, JSON
// text for structured values, or an engine object.
class StateConfigItem {
public:
    // Stored fields.
    std::string serializedKey;
    std::optional<std::string> serializedValue;
    std::string serializedType;  // the value type's registered name; empty means string
    Engine::Ref<Engine::Object> serializedEngineObject;
    std::optional<std::string> serializedObjString;

    const std::string& Key() const noexcept { return serializedKey; }
    void SetKey(std::string key) { serializedKey = std::move(key); }
    FlowType Type() const noexcept { return type_; }
    // Sets the type and its stored name.
    void SetType(FlowType type);
    // The value in memory; a structured value is read from its JSON text on first use.
    const std::any& Value() const;
    // An engine object (Ref<Engine::Object>) also lands in serializedEngineObject.
    void SetValue(std::any value);

    // Before the item is written: the engine object becomes the value, and a set value of
    // a structured type its JSON text.
    void OnBeforeSerialize();
    // After the stored fields were read: the type from its name, then the value from the
    // engine object, the JSON text or the plain text, in that order of preference.
    void OnAfterDeserialize();

private:
    mutable std::any value_;  // filled from the JSON text on first read
    FlowType type_ = nullptr;
};

struct InnerStateDescription final : IInspectableInnerState {
    std::string m_guid;  // a new GUID when the entry is created, the stored value afterwards
    StateDescriptionReference ReferencedStateRef;
    std::string name;
    bool LoadOnParentEnter = false;
    bool InheritAllParentStateConfig = false;
    std::vector<LinkDescription> OutgoingLinks;
    std::vector<StateConfigItem> StateConfig;
    std::vector<StringPair> InheritanceAliases;

    InnerStateDescription();

    std::string Name() const override { return name; }
    std::string Guid() const override { return m_guid; }
    std::vector<std::unique_ptr<IInspectableLink>> OutputLinks() const override;
    // The description the reference has loaded; nullptr before loading.
    const IInspectableState* RuntimeStateReference() const override;
};

class StateDescription final : public IInspectableState {
public:
    using PortDescription = Stageflow::PortDescription;
    using LinkDescription = Stageflow::LinkDescription;
    using InnerStateDescription = Stageflow::InnerStateDescription;
    using StringPair = Stageflow::StringPair;
    using StateConfigItem = Stageflow::StateConfigItem;

    // A new GUID for the description object, in every process anew.
    explicit StateDescription(std::string name = {});
    ~StateDescription() override;
    StateDescription(const StateDescription&) = delete;
    StateDescription& operator=(const StateDescription&) = delete;

    std::shared_ptr<StateLoadableDescription> Loadable;
    std::vector<std::string> InputNames;   // for the authoring tools
    std::vector<std::string> OutputNames;  // for the authoring tools
    bool OutputsAsEnum = false;            // for the authoring tools
    std::string EnumName;                  // for the authoring tools
    std::vector<PortDescription> inputPorts;
    std::vector<PortDescription> outputPorts;
    std::vector<LinkDescription> inputLinks;
    std::vector<StateConfigItem> DynamicData;
    std::vector<InnerStateDescription> innerStates;
    std::string AssetId;

    void SetName(std::string name) { name_ = std::move(name); }

    // The first child entry whose m_guid equals the text; nullptr when none.
    const InnerStateDescription* GetInnerState(std::string_view innerGuid) const;

    // Names every unnamed port "Input <i>" / "Output <i>" by its position (what the asset
    // does when it is loaded).
    void OnEnable();

    // IInspectableState
    std::string Guid() const override { return guid_; }
    std::string Name() const override { return name_; }
    std::int32_t NumInputs() const override { return static_cast<std::int32_t>(inputPorts.size()); }
    std::int32_t NumOutputs() const override { return static_cast<std::int32_t>(outputPorts.size()); }
    std::vector<std::unique_ptr<IInspectableInnerState>> InnerStates() const override;
    std::vector<std::unique_ptr<IInspectableLink>> InputLinks() const override;
    const std::vector<PortDescription>& InputPorts() const override { return inputPorts; }
    const std::vector<PortDescription>& OutputPorts() const override { return outputPorts; }
    StateStatus CurrentStatus() const override { return StateStatus::Data; }
    // At or past the end, or an unnamed port: "Input <index>"; otherwise the port's name.
    // A negative index throws ArgumentOutOfRangeException.
    std::string GetInputName(std::int32_t index) const override;
    std::string GetOutputName(std::int32_t index) const override;

private:
    std::string guid_;
    std::string name_;
};

}  // namespace Vesk::Stageflow
