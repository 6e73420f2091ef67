#pragma once
// The per-frame tick source for code that is no component. A handler added to a tick is
// called once per frame (per physics step for the fixed tick) with the delta time in
// seconds, after the handlers added before it. Removing drops the handler added for the
// same object and operation; removing one that is not there changes nothing.
#include "Runtime/Delegate.hpp"

namespace Vesk::Shared::EngineCommon {

using TickHandler = Runtime::Delegate<void(float)>;

class IEngineProxy {
public:
    virtual ~IEngineProxy() = default;

    virtual void AddUpdateTicked(const TickHandler& handler) = 0;
    virtual void RemoveUpdateTicked(const TickHandler& handler) = 0;
    virtual void AddLateUpdateTicked(const TickHandler& handler) = 0;
    virtual void RemoveLateUpdateTicked(const TickHandler& handler) = 0;
    virtual void AddFixedUpdateTicked(const TickHandler& handler) = 0;
    virtual void RemoveFixedUpdateTicked(const TickHandler& handler) = 0;
};

}  // namespace Vesk::Shared::EngineCommon
