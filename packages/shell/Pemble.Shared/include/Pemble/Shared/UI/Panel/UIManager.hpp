#pragma once
// UIManager<K>: the face of the panel machinery for one panel-id enumeration, over one
// canvas and one visibility strategy. Every successful show publishes a GuiShowEvent
// with the id's name, also when the show only answered from the strategy.
#include <Engine/Ref.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Mirel/GenericDictionary.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Task.hpp>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/RUVO/Events/GuiShowEvent.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/UI/Panel/IPanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/Panel/PanelManager.hpp"
#include "Pemble/Shared/UI/Panel/PanelOpenResult.hpp"
#include "Pemble/Shared/UI/Panel/PanelResolver.hpp"

namespace Pemble::Shared {

template <typename K>
class UIManager {
public:
    using Strategy = IPanelVisibilityStrategy<K, PanelBase>;
    using Result = PanelOpenResult<K, PanelBase>;
    using Action = Runtime::Delegate<void()>;
    // Panel template names by id.
    using Collection = Mirel::GenericDictionary<K, std::string>;

    UIManager(Engine::Ref<Engine::UI::Canvas> canvas, Collection collection, std::shared_ptr<Strategy> panelVisibilityStrategy,
              std::shared_ptr<IEventService> eventService)
        : panelIdResolver(std::make_shared<PanelResolver<K, PanelBase>>(std::move(collection))),
          panelManager(std::move(canvas), std::move(panelVisibilityStrategy), panelIdResolver),
          eventService(std::move(eventService)) {
        if (this->eventService == nullptr) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "eventService");
        }
    }

    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // The shown panel and a task that completes with true when it is closed. A failed
    // show fails the task and publishes nothing.
    Runtime::Task<Result> ShowAsync(const K id, const bool showAsChild, const bool animate, std::any args,
                                    Action onClose = {}) {
        Result result = co_await panelManager.ShowPanelAsync(id, showAsChild, animate, std::move(args), Action(),
                                                             std::move(onClose));
        eventService->Trigger(RUVO::Events::GuiShowEvent(Runtime::EnumName(id), std::string(), std::nullopt, std::nullopt));
        co_return result;
    }

    // Hiding an id that is not shown (or, stacked, not on top) completes without effect.
    Runtime::Task<void> HideAsync(const K id, const bool animate) { co_await panelManager.HidePanelAsync(id, animate); }

    void ForceCloseAll() { panelManager.ForceCloseAll(); }
    bool HasActivePanelId() const { return panelManager.IsAnyPanelActive(); }
    bool IsAnyPanelActive() const { return panelManager.IsAnyPanelActive(); }

    // The id of the active panel; InvalidOperationException when none is active.
    K GetActivePanelId() const {
        const auto active = panelManager.GetActiveScreen();
        if (!active.has_value()) {
            throw Runtime::InvalidOperationException("No panel is active.");
        }
        return active->first;
    }

    Runtime::Task<void> CloseAll() { return panelManager.CloseAll(); }

    // The panel manager underneath (tests, tools).
    PanelManager<K, PanelBase>& Panels() noexcept { return panelManager; }

private:
    std::shared_ptr<PanelResolver<K, PanelBase>> panelIdResolver;
    PanelManager<K, PanelBase> panelManager;
    std::shared_ptr<IEventService> eventService;
};

}  // namespace Pemble::Shared
