#pragma once
// What a state loads before it can run: it produces the state's logic and whatever that
// logic lives in. A description names one; every State gets its own copy (Clone). The
// state calls Load when it leaves Unloaded, reads State once a frame until it reads
// Loaded or Error, calls Activate and Deactivate around Active, and Unload when it
// returns to Unloaded.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <Runtime/EnumTraits.hpp>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"

namespace Vesk::Stageflow {

class StateMachineContext;
class IStateLogicInterface;

class StateLoadableDescription {
public:
    enum class AsyncLoadState : std::int32_t { Unloaded = 0, Error = 1, LoadInProgress = 2, Loaded = 3 };
    using LoadResultCallback = std::function<void(AsyncLoadState, const StateLogicRef&)>;

    virtual ~StateLoadableDescription() = default;

    virtual AsyncLoadState State() const = 0;
    virtual StateLogicRef Logic() const = 0;
    // existingData: content already present (a scene object), or none.
    virtual AsyncLoadState Load(StateMachineContext& context, IStateLogicInterface& logicInterface,
                                LoadResultCallback callback, const std::any& existingData) = 0;
    virtual void Unload() = 0;
    virtual void Activate() {}
    virtual void Deactivate() {}

    // A fresh copy of the stored fields, in the unloaded state.
    virtual std::unique_ptr<StateLoadableDescription> Clone() const = 0;
    // Whether Load always ends within the call (Loaded or Error).
    virtual bool CompletesWithinLoad() const { return false; }
    virtual std::string ToString() const = 0;
};

}  // namespace Vesk::Stageflow

RUNTIME_ENUM_NAMES(Vesk::Stageflow::StateLoadableDescription::AsyncLoadState,
                   {Vesk::Stageflow::StateLoadableDescription::AsyncLoadState::Unloaded, "Unloaded"},
                   {Vesk::Stageflow::StateLoadableDescription::AsyncLoadState::Error, "Error"},
                   {Vesk::Stageflow::StateLoadableDescription::AsyncLoadState::LoadInProgress, "LoadInProgress"},
                   {Vesk::Stageflow::StateLoadableDescription::AsyncLoadState::Loaded, "Loaded"});
