#pragma once
// TwoButtonPopup: a popup whose two buttons run the actions of its argument record.
// Each set-up adds the listeners; every hide (close or pause) removes them, so a
// resumed popup has none until it is set up again.
#include <Engine/Ref.hpp>
#include <Runtime/Delegate.hpp>

#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"

namespace Pemble::Shared {

class TwoButtonPopup : public PanelBase {
public:
    struct Args {
        Args(Runtime::Delegate<void()> buttonAction1, Runtime::Delegate<void()> buttonAction2)
            : ButtonAction1(std::move(buttonAction1)), ButtonAction2(std::move(buttonAction2)) {}
        Runtime::Delegate<void()> ButtonAction1;
        Runtime::Delegate<void()> ButtonAction2;
    };

    // Either may be missing.
    Engine::Ref<ValdryButton> button1;
    Engine::Ref<ValdryButton> button2;

    // `args` must hold a TwoButtonPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;
};

}  // namespace Pemble::Shared
