#pragma once

namespace Pemble::Shared {

// Something updated once per frame by the update notifier.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update() = 0;
};

// Told when the application shuts down.
class IShutdown {
public:
    virtual ~IShutdown() = default;
    virtual void Shutdown() = 0;
};

// Told of the application's launch, focus and pause.
class IApplicationNotify {
public:
    virtual ~IApplicationNotify() = default;
    virtual void ApplicationFocus(bool focus) = 0;
    virtual void ApplicationPause(bool focus) = 0;
    virtual void ApplicationLaunch() = 0;
};

}  // namespace Pemble::Shared
