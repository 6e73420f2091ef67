#pragma once
// PanelBase: the component every screen and popup derives from.
//
// A panel kind supplies InternalShow and InternalHide; everything the panel manager and
// the visibility strategies call (open, close, force-close, pause, resume) is built on
// those two. OnHide holds the on-close actions a show attached: every close, force-close
// and pause runs them once and clears them. OnOpen holds on-open actions: every Open runs
// them and they stay attached.
#include <Engine/Behaviour.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/Task.hpp>

#include <any>
#include <optional>

namespace Pemble::Shared {

class PanelBase : public Engine::Behaviour {
public:
    enum class OpenType { OPEN = 0, RESUME = 1 };
    enum class CloseType { CLOSE = 0, PAUSE = 1 };

    Runtime::Event<> OnHide;
    Runtime::Event<> OnOpen;

    virtual void SetupBase(bool animate);
    virtual void Setup(const std::any& args);
    virtual Runtime::Task<void> InternalShow(OpenType type, bool animate) = 0;
    virtual Runtime::Task<void> InternalHide(CloseType type, bool animate) = 0;

    // Runs OnOpen (which stays attached), then shows the panel.
    virtual Runtime::Task<void> Open(bool animate);
    // Runs and clears OnHide, then deactivates the panel at once, without InternalHide.
    virtual void ForceClose();
    // Runs and clears OnHide, then hides the panel with the pause kind.
    virtual Runtime::Task<void> PauseAsync(bool animate);
    // SetupBase again, then shows the panel with the resume kind; OnOpen and Setup do not run.
    virtual Runtime::Task<void> Resume(bool animate);

    // The engine's start callback: releases a pending UntilStarted.
    void Start() final;

    // Completes once the engine has started this component; at once when it already has
    // or when an earlier request is still waiting (that one is released as well).
    Runtime::Task<bool> UntilStarted();

    // Runs and clears OnHide before anything else, then hides the panel with the close kind.
    Runtime::Task<void> CloseAsync(bool animate);

protected:
    PanelBase() = default;

private:
    // Runs the on-close actions once and forgets them.
    void RunAndClearOnHide();

    std::optional<Runtime::TaskCompletionSource<bool>> startTask;
    bool started_ = false;
};

}  // namespace Pemble::Shared
