#include "Pemble/Shared/RUVO/RuvoPopupHandler.hpp"

#include <Di/Container.hpp>
#include <Di/ContextRoot.hpp>
#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>

namespace Vesk::Pemble::Shared::RUVO {

namespace {

// The application root's container (InjectionContainers::Root).
constexpr Di::ContainerId RootContainer{0};

}  // namespace

void RuvoPopupHandler::Inject(Di::Container& container) {
    Inject(container.Resolve<TermsOfUseViews>());
}

void RuvoPopupHandler::Inject(std::shared_ptr<TermsOfUseViews> views) {
    termsOfUseViews = std::move(views);
}

void RuvoPopupHandler::Show() {
    gameObject().SetActive(true);
}

void RuvoPopupHandler::Awake() {
    Di::ContextRoot::GetContainer(RootContainer)->Inject(*this);
}

// The handle and the request handler are not kept: nothing waits for the flow.
void RuvoPopupHandler::Start() {
    // With the terms of use switched off in the run configuration the SDK has no views module.
    if (!termsOfUseViews) {
        Engine::Debug::Log("RuvoPopupHandler: the terms of use are switched off; the handler skips the flow.");
        return;
    }
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler> handler;
    termsOfUseViews->TriggerFlow([] {}, handler);
}

}  // namespace Vesk::Pemble::Shared::RUVO
