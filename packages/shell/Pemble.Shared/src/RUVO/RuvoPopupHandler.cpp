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
    // The root binds the views (or none, when they are switched off) once the SDK has
    // started; after a failed start-up there is no binding at all.
    sdkStarted = container.HasBinding<TermsOfUseViews>();
    if (sdkStarted) {
        Inject(container.Resolve<TermsOfUseViews>());
    }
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
    if (!sdkStarted) {
        Engine::Debug::Log("RuvoPopupHandler: the service SDK did not start; the handler skips the flow.");
        return;
    }
    // With the terms of use switched off in the run configuration the SDK has no views module.
    if (!termsOfUseViews) {
        Engine::Debug::Log("RuvoPopupHandler: the terms of use are switched off; the handler skips the flow.");
        return;
    }
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler> handler;
    termsOfUseViews->TriggerFlow([] {}, handler);
}

}  // namespace Vesk::Pemble::Shared::RUVO
