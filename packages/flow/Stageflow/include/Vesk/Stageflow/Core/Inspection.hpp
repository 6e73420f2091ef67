#pragma once
// Read-only views of a flow tree, offered alike by running states and by description
// assets, through which a session recorder or a tool walks the tree without knowing
// which of the two it holds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Vesk/Stageflow/Core/StateTypes.hpp"

namespace Vesk::Stageflow {

class IInspectableState;

class IInspectablePort {
public:
    virtual ~IInspectablePort() = default;
    virtual std::int32_t Id() const = 0;
    virtual std::string Name() const = 0;
};

// A port: its position in the list is its index, its Id is what links refer to.
struct PortDescription final : IInspectablePort {
    std::int32_t id = 0;
    std::string name;

    PortDescription() = default;
    PortDescription(const std::int32_t portId, std::string portName) : id(portId), name(std::move(portName)) {}
    std::int32_t Id() const override { return id; }
    std::string Name() const override { return name; }
};

class IInspectableLink {
public:
    virtual ~IInspectableLink() = default;
    virtual std::string TargetGuid() const = 0;
    virtual bool TargetIsParent() const = 0;
    virtual std::int32_t SourcePoint() const = 0;
    virtual std::int32_t TargetPoint() const = 0;
    virtual Stageflow::LinkType LinkType() const = 0;
};

class IInspectableInnerState {
public:
    virtual ~IInspectableInnerState() = default;
    virtual std::string Name() const = 0;
    virtual std::string Guid() const = 0;
    virtual std::vector<std::unique_ptr<IInspectableLink>> OutputLinks() const = 0;
    // The running state (or loaded description) behind the entry; nullptr when none.
    virtual const IInspectableState* RuntimeStateReference() const = 0;
};

class IInspectableState {
public:
    virtual ~IInspectableState() = default;
    virtual std::string Guid() const = 0;
    virtual std::string Name() const = 0;
    virtual std::int32_t NumInputs() const = 0;
    virtual std::int32_t NumOutputs() const = 0;
    virtual std::vector<std::unique_ptr<IInspectableInnerState>> InnerStates() const = 0;
    virtual std::vector<std::unique_ptr<IInspectableLink>> InputLinks() const = 0;
    virtual const std::vector<PortDescription>& InputPorts() const = 0;
    virtual const std::vector<PortDescription>& OutputPorts() const = 0;
    virtual StateStatus CurrentStatus() const = 0;
    virtual std::string GetInputName(std::int32_t index) const = 0;
    virtual std::string GetOutputName(std::int32_t index) const = 0;
};

}  // namespace Vesk::Stageflow
