/*
 * Blocks or allows input by switching one object on or off; without that object both calls do
 * nothing.
 */
#include "Pemble/Shared/Services/InputBlocker/InputBlocker.hpp"

namespace Pemble::Shared {

void InputBlocker::BlockInput() {
    if (blockingObject) {
        blockingObject->SetActive(true);
    }
}

void InputBlocker::AllowInput() {
    if (blockingObject) {
        blockingObject->SetActive(false);
    }
}

}  // namespace Pemble::Shared
