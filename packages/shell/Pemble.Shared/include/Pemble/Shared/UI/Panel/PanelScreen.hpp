#pragma once
// PanelScreen: the base of the game's screens; shows and hides by (de)activating its object.
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"

namespace Pemble::Shared {

class PanelScreen : public PanelBase {
public:
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;
};

}  // namespace Pemble::Shared
