#pragma once
// WaitForPopup<T>: a tick routine that finishes once the given popup has become the
// active panel of a UI manager.
#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/UI/Panel/UIManager.hpp"

namespace Vesk::Pemble::Shared {

template <typename T>
class WaitForPopup : public Coroutine {
public:
    // The manager must outlive the routine.
    WaitForPopup(::Pemble::Shared::UIManager<T>& uiManager, T popupId) : uiManager(&uiManager), popupId(popupId) {}

protected:
    void Update() override {
        Coroutine::Update();
        if (uiManager->HasActivePanelId() && uiManager->GetActivePanelId() == popupId) {
            Stop();
        }
    }

private:
    ::Pemble::Shared::UIManager<T>* uiManager;
    T popupId;
};

}  // namespace Vesk::Pemble::Shared
