#pragma once
// PanelPopup<K>: a popup that only activates and deactivates itself. K plays no part.
#include <Engine/GameObject.hpp>

#include "Pemble/Shared/UI/Panel/PanelBase.hpp"

namespace Pemble::Shared {

template <typename K>
class PanelPopup : public PanelBase {
public:
    void SetupBase(bool /*animate*/) override { gameObject().SetActive(true); }

    Runtime::Task<void> InternalShow(OpenType /*type*/, bool /*animate*/) override {
        gameObject().SetActive(true);
        return Runtime::CompletedTask();
    }

    Runtime::Task<void> InternalHide(CloseType /*type*/, bool /*animate*/) override {
        if (gameObject().activeInHierarchy()) {
            gameObject().SetActive(false);
        }
        return Runtime::CompletedTask();
    }
};

}  // namespace Pemble::Shared
