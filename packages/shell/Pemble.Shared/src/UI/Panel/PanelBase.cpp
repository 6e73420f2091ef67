/*
 * Drives a panel's life cycle and leaves the actual showing and hiding to InternalShow and
 * InternalHide. Open raises OnOpen before showing, while Resume calls SetupBase instead. Closing,
 * pausing and forced closing first run the OnHide handlers, which serve for one hide only.
 */
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"

#include <Engine/GameObject.hpp>

namespace Pemble::Shared {

void PanelBase::SetupBase(bool /*animate*/) {}

void PanelBase::Setup(const std::any& /*args*/) {}

void PanelBase::Start() {
    started_ = true;
    if (startTask.has_value()) {
        startTask->TrySetResult(true);
    }
}

Runtime::Task<bool> PanelBase::UntilStarted() {
    if (!startTask.has_value()) {
        startTask.emplace();
        // A component that started before anyone asked never starts again.
        if (started_) {
            startTask->TrySetResult(true);
        }
        return startTask->Task();
    }
    startTask->TrySetResult(true);
    return startTask->Task();
}

void PanelBase::RunAndClearOnHide() {
    if (OnHide.Empty()) {
        return;
    }
    // Invokes a copy, so handlers can change OnHide while it runs. Clearing comes last, and is
    // skipped if a handler throws.
    const Runtime::Event<> actions = OnHide;
    actions.Invoke();
    OnHide.Clear();
}

Runtime::Task<void> PanelBase::Open(const bool animate) {
    if (!OnOpen.Empty()) {
        OnOpen.Invoke();
    }
    co_await InternalShow(OpenType::OPEN, animate);
}

Runtime::Task<void> PanelBase::CloseAsync(const bool animate) {
    RunAndClearOnHide();
    co_await InternalHide(CloseType::CLOSE, animate);
}

// Deactivates the object at once without going through InternalHide, so a subclass's hide steps do
// not run.
void PanelBase::ForceClose() {
    RunAndClearOnHide();
    gameObject().SetActive(false);
}

Runtime::Task<void> PanelBase::PauseAsync(const bool animate) {
    RunAndClearOnHide();
    co_await InternalHide(CloseType::PAUSE, animate);
}

Runtime::Task<void> PanelBase::Resume(const bool animate) {
    SetupBase(animate);
    co_await InternalShow(OpenType::RESUME, animate);
}

}  // namespace Pemble::Shared
