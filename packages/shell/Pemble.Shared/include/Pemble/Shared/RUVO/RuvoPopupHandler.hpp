#pragma once
// The splash screen's terms-of-use component. It takes the SDK's terms-of-use views from
// the root container when created and starts their flow the first time it is active; the
// flow then runs in the SDK's own views and nothing waits for it.
#include <memory>

#include "Engine/Behaviour.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"

namespace Di {
class Container;
}

namespace Vesk::Pemble::Shared::RUVO {

class RuvoPopupHandler final : public Engine::Behaviour {
public:
    using TermsOfUseViews = ::Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews;

    // The injection point: resolves ITermsOfUseViews; a container without that binding (the
    // SDK did not start) leaves the handler without a flow to start.
    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<TermsOfUseViews> views);

    // Activates the handler's object; the flow starts the first time only.
    void Show();

    // Injects from the root container.
    void Awake() override;
    // Starts the terms-of-use flow, or logs why it skips it.
    void Start() override;

private:
    std::shared_ptr<TermsOfUseViews> termsOfUseViews;
    bool sdkStarted = true;
};

}  // namespace Vesk::Pemble::Shared::RUVO
