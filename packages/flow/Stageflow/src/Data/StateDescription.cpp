/*
 * Holds the editable description of a state: its ports, links, inner entries and config items.
 * Config values live in two forms, a typed std::any and serialized fields, and the serialize
 * callbacks carry them from one to the other. Inspection methods hand out copies of links and
 * entries, which the caller owns. New descriptions and entries get a fresh guid, by which links
 * and lookups identify them.
 */
#include "Vesk/Stageflow/Data/StateDescription.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/Guid.hpp>

#include "Vesk/Stageflow/CodeGeneration/SerializationProvider.hpp"
#include "Vesk/Stageflow/Utility/SimpleStringTypeConverter.hpp"

namespace Vesk::Stageflow {

namespace {

std::vector<std::unique_ptr<IInspectableLink>> CopyLinks(const std::vector<LinkDescription>& links) {
    std::vector<std::unique_ptr<IInspectableLink>> copies;
    copies.reserve(links.size());
    for (const LinkDescription& link : links) {
        copies.push_back(std::make_unique<LinkDescription>(link));
    }
    return copies;
}

std::string PortName(const std::vector<PortDescription>& ports, const std::int32_t index, const char* prefix) {
    // Checked before the casts below, where a negative index would wrap to a huge unsigned number.
    // An index past the end is not an error: index 3 of two inputs gives "Input 3", the same form
    // as for an unnamed port.
    if (index < 0) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
    }
    if (static_cast<std::size_t>(index) >= ports.size() || ports[static_cast<std::size_t>(index)].name.empty()) {
        return prefix + std::to_string(index);
    }
    return ports[static_cast<std::size_t>(index)].name;
}

// Writes the same default that PortName would return for the position, so the first unnamed input
// becomes "Input 0". Names already set are kept.
void NameUnnamedPorts(std::vector<PortDescription>& ports, const char* prefix) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i].name.empty()) {
            ports[i].name = prefix + std::to_string(i);
        }
    }
}

// A structured value from its JSON text: a registered reader first, then the JSON
// facade through the type's own reading.
std::any ReadStructured(const std::string& typeName, FlowType type, const std::string& json) {
    std::any value = SerializationProvider::DeserializeObject(typeName, json);
    // The type may be null for an unknown name, and the result stays empty if neither reader
    // produces a value.
    if (!value.has_value() && type != nullptr && type->fromJson) {
        value = type->fromJson(json);
    }
    return value;
}

}  // namespace

// ---- StateConfigItem -----------------------------------------------------------------------

void StateConfigItem::SetType(const FlowType type) {
    type_ = type;
    serializedType = type != nullptr ? type->name : std::string();
}

// Reads the JSON text on first access and caches the result, even though the method is const. If
// reading fails the cache stays empty, so the next call tries again.
const std::any& StateConfigItem::Value() const {
    if (value_.has_value()) {
        return value_;
    }
    if (!serializedObjString || serializedObjString->empty()) {
        return value_;
    }
    value_ = ReadStructured(serializedType, FlowTypes::Find(serializedType), *serializedObjString);
    return value_;
}

void StateConfigItem::SetValue(std::any value) {
    value_ = std::move(value);
    // Keeps the engine object field in step with the value. Resetting it for other values matters
    // because both serialize callbacks let that field win over everything else.
    if (const Engine::Ref<Engine::Object>* const object = std::any_cast<Engine::Ref<Engine::Object>>(&value_)) {
        serializedEngineObject = *object;
    } else {
        serializedEngineObject.Reset();
    }
}

void StateConfigItem::OnBeforeSerialize() {
    if (serializedEngineObject) {
        value_ = serializedEngineObject;
        return;  // an engine object has no JSON form
    }
    if (value_.has_value()) {
        const FlowType type = FlowTypes::OfValue(value_);
        // A type without a JSON writer leaves the earlier text as it was.
        if (type != nullptr && type->toJson) {
            serializedObjString = type->toJson(value_);
        }
    }
}

void StateConfigItem::OnAfterDeserialize() {
    // An empty type name stands for a string, while an unknown name gives a null type, which the
    // conversions below test for.
    type_ = serializedType.empty() ? FlowTypes::Of<std::string>() : FlowTypes::Find(serializedType);
    if (serializedEngineObject) {
        value_ = serializedEngineObject;
        return;
    }
    // The sources are tried in a fixed order: engine object, then JSON text, and the plain
    // serialized value when there is no JSON text.
    if (!serializedObjString || serializedObjString->empty()) {
        if (serializedValue && type_ != nullptr) {
            value_ = SimpleStringTypeConverter::Instance().Convert(type_, *serializedValue);
        }
        return;
    }
    std::any read = SerializationProvider::DeserializeObject(serializedType, *serializedObjString);
    if (read.has_value()) {
        // Goes through SetValue because a registered reader may return an engine object, which
        // must also reach its serialized field.
        SetValue(std::move(read));
    } else if (type_ != nullptr && type_->fromJson) {
        value_ = type_->fromJson(*serializedObjString);
    }
}

// ---- InnerStateDescription -----------------------------------------------------------------

InnerStateDescription::InnerStateDescription() : m_guid(Runtime::Guid::NewGuid().ToString()) {}

std::vector<std::unique_ptr<IInspectableLink>> InnerStateDescription::OutputLinks() const {
    return CopyLinks(OutgoingLinks);
}

const IInspectableState* InnerStateDescription::RuntimeStateReference() const {
    // Null until the referenced description has been loaded; asking does not start a load.
    return ReferencedStateRef.LoadedStateDescription().get();
}

// ---- StateDescription ----------------------------------------------------------------------

StateDescription::StateDescription(std::string name)
    : guid_(Runtime::Guid::NewGuid().ToString()), name_(std::move(name)) {}

StateDescription::~StateDescription() {
    for (InnerStateDescription& entry : innerStates) {
        // Releases the reference of each entry, so descriptions loaded through them are not to be
        // relied on after this object is gone.
        entry.ReferencedStateRef.Release();
    }
}

const InnerStateDescription* StateDescription::GetInnerState(const std::string_view innerGuid) const {
    for (const InnerStateDescription& entry : innerStates) {
        if (entry.m_guid == innerGuid) {
            // Points into the vector, so the result is valid until innerStates is changed. With
            // repeated guids the first entry wins.
            return &entry;
        }
    }
    return nullptr;
}

void StateDescription::OnEnable() {
    NameUnnamedPorts(inputPorts, "Input ");
    NameUnnamedPorts(outputPorts, "Output ");
}

std::vector<std::unique_ptr<IInspectableInnerState>> StateDescription::InnerStates() const {
    std::vector<std::unique_ptr<IInspectableInnerState>> entries;
    entries.reserve(innerStates.size());
    for (const InnerStateDescription& entry : innerStates) {
        entries.push_back(std::make_unique<InnerStateDescription>(entry));
    }
    return entries;
}

std::vector<std::unique_ptr<IInspectableLink>> StateDescription::InputLinks() const { return CopyLinks(inputLinks); }

std::string StateDescription::GetInputName(const std::int32_t index) const {
    return PortName(inputPorts, index, "Input ");
}

std::string StateDescription::GetOutputName(const std::int32_t index) const {
    return PortName(outputPorts, index, "Output ");
}

}  // namespace Vesk::Stageflow
