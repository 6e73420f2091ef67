/*
 * Shows and hides a panel by switching its game object on or off, ignoring the animate flag and
 * returning completed tasks.
 */
#include "Pemble/Shared/UI/Panel/PanelScreen.hpp"

#include <Engine/GameObject.hpp>

namespace Pemble::Shared {

Runtime::Task<void> PanelScreen::InternalShow(OpenType /*type*/, bool /*animate*/) {
    gameObject().SetActive(true);
    return Runtime::CompletedTask();
}

Runtime::Task<void> PanelScreen::InternalHide(CloseType /*type*/, bool /*animate*/) {
    gameObject().SetActive(false);
    return Runtime::CompletedTask();
}

}  // namespace Pemble::Shared
