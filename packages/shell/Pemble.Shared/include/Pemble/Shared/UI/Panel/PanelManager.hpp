#pragma once
// PanelManager<K,V>: creates, shows and hides the panels of one canvas by enumeration id,
// asynchronously, and lets a visibility strategy decide which other panels close, pause
// or resume around each show and hide. A panel is made once per id from its template,
// kept under the canvas and reused for every later show of that id.
//
// Main thread only. Shows of different ids may overlap; a second show of an id whose
// open is under way waits for that open and answers from the strategy.
#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Templates.hpp>
#include <Engine/Transform.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Task.hpp>
#include <Runtime/TypeName.hpp>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Pemble/Shared/UI/Panel/IPanelResolver.hpp"
#include "Pemble/Shared/UI/Panel/IPanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/Panel/PanelInfo.hpp"
#include "Pemble/Shared/UI/Panel/PanelOpenResult.hpp"

namespace Pemble::Shared {

// "<enum type>.<member>", e.g. "AppPopupId.GameSelect"; a value without a name gives its number.
template <typename K>
std::string PanelIdText(const K panelId) {
    return std::string(Runtime::ShortTypeName<K>()) + "." + Runtime::EnumName(panelId);
}

template <typename K, typename V = PanelBase>
class PanelManager {
public:
    using Strategy = IPanelVisibilityStrategy<K, V>;
    using Info = PanelInfo<K, V>;
    using InfoPtr = std::shared_ptr<Info>;
    using Result = PanelOpenResult<K, V>;
    using Action = Runtime::Delegate<void()>;

    PanelManager(Engine::Ref<Engine::UI::Canvas> panelCanvas, std::shared_ptr<Strategy> panelVisibilityStrategy,
                 std::shared_ptr<IPanelResolver<K>> panelResolver)
        : panelVisibilityStrategy(std::move(panelVisibilityStrategy)),
          panelResolver(std::move(panelResolver)),
          panelCanvas(std::move(panelCanvas)) {}

    PanelManager(const PanelManager&) = delete;
    PanelManager& operator=(const PanelManager&) = delete;

    // The logged show: "Started to show", then "Showing" or "Error opening" with the exception.
    Runtime::Task<Result> ShowPanelAsync(const K panelId, const bool showAsChild, const bool animate, std::any args,
                                         Action onOpen = {}, Action onClose = {}) {
        const std::string idText = PanelIdText(panelId);
        Engine::Debug::Log("Started to show " + idText);
        try {
            Result result = co_await TryShowPanelAsync(panelId, showAsChild, animate, std::move(args),
                                                       std::move(onOpen), std::move(onClose));
            Engine::Debug::Log("Showing " + idText);
            co_return result;
        } catch (...) {
            LogFailure("Error opening " + idText, std::current_exception());
            throw;
        }
    }

    // Closes the panel when the strategy allows it and tells the strategy.
    Runtime::Task<void> HidePanelAsync(const K panelId, const bool animate) {
        return HidePanel(panelId, [this, panelId, animate]() { return CloseThroughStrategy(panelId, animate, true); });
    }

    // Closes the panel when the strategy allows it, without telling the strategy.
    Runtime::Task<void> HidePanelIgnoreChildAsync(const K panelId, const bool animate) {
        return HidePanel(panelId, [this, panelId, animate]() { return CloseThroughStrategy(panelId, animate, false); });
    }

    Engine::Ref<V> GetPanelIfActivated(const K panelId) const { return panelVisibilityStrategy->GetPanelIfActivated(panelId); }
    std::vector<Engine::Ref<V>> GetAllActiveScreens() const { return panelVisibilityStrategy->GetAllActiveScreens(); }
    typename Strategy::ActiveScreen GetActiveScreen() const { return panelVisibilityStrategy->GetActiveScreen(); }
    bool IsPanelActive(const K panelId) const { return panelVisibilityStrategy->IsPanelShown(panelId); }
    bool IsAnyPanelActive() const { return panelVisibilityStrategy->IsAnyPanelActive(); }
    void ForceCloseAll() { panelVisibilityStrategy->ForceCloseAll(); }
    Runtime::Task<void> CloseAll() { return panelVisibilityStrategy->CloseAll(); }

    // The instance made for an id, or an empty handle (tests, tools).
    Engine::Ref<V> GetSpawnedPanel(const K panelId) const {
        const auto found = spawnedPanels.find(panelId);
        return found != spawnedPanels.end() ? found->second : Engine::Ref<V>();
    }

private:
    Runtime::Task<Result> TryShowPanelAsync(const K panelId, const bool showAsChild, const bool animate, std::any args,
                                            Action onOpen, Action onClose) {
        if (panelVisibilityStrategy->IsPanelShown(panelId)) {
            co_return AnswerFromStrategy(panelId);
        }

        Runtime::TaskCompletionSource<bool> openingTcs;
        Runtime::TaskCompletionSource<bool> isOpenTcs;

        if (const auto ongoing = ongoingOpenTaks.find(panelId); ongoing != ongoingOpenTaks.end()) {
            // This request's args and actions are dropped: the open under way decides.
            const Runtime::Task<bool> otherOpen = ongoing->second;
            co_await otherOpen;
            co_return AnswerFromStrategy(panelId);
        }

        const Runtime::Task<bool> openingTask = openingTcs.Task();
        ongoingOpenTaks.insert_or_assign(panelId, openingTask);
        try {
            Engine::Ref<V> panel = SpawnOrReuse(panelId);

            if (!panel->gameObject().activeSelf()) {
                panel->gameObject().SetActive(true);
            }
            if (onClose) {
                panel->OnHide += onClose;
            }
            if (onOpen) {
                panel->OnOpen += onOpen;
            }

            co_await panel->UntilStarted();

            panel->SetupBase(animate);
            panel->Setup(args);

            auto info = std::make_shared<Info>(panelId, isOpenTcs, panel, false);
            co_await panelVisibilityStrategy->OnPanelShowAsync(animate, info, showAsChild);

            co_await panel->Open(animate);

            panelVisibilityStrategy->PanelShowCompleted(panelId);

            ForgetOngoingOpen(panelId, openingTask);
            openingTcs.TrySetResult(true);
            co_return Result(panel, isOpenTcs.Task());
        } catch (...) {
            // A failed open must not leave its entry behind: later shows of the id would
            // wait for it for ever. Requests already waiting fail with the same error.
            ForgetOngoingOpen(panelId, openingTask);
            openingTcs.TrySetException(std::current_exception());
            throw;
        }
    }

    // Resolves the template on every show (an id without one fails even when an instance
    // exists) and makes the instance on the first.
    Engine::Ref<V> SpawnOrReuse(const K panelId) {
        const std::string templateName = panelResolver->ResolveId(panelId);
        if (const auto spawned = spawnedPanels.find(panelId); spawned != spawnedPanels.end() && spawned->second) {
            return spawned->second;
        }
        Engine::GameObject& copy = Engine::Instantiate(templateName, &panelCanvas->transform());
        V* const panel = copy.GetComponent<V>();
        if (panel == nullptr) {
            Engine::Destroy(copy);
            throw Runtime::InvalidOperationException("The template '" + templateName + "' of " +
                                                     PanelIdText(panelId) + " has no " +
                                                     std::string(Runtime::ShortTypeName<V>()) + " component.");
        }
        spawnedPanels.insert_or_assign(panelId, Engine::Ref<V>(panel));
        return Engine::Ref<V>(panel);
    }

    // The answer when nothing new is shown: the strategy's active panel and its life for the id.
    Result AnswerFromStrategy(const K panelId) const {
        const auto active = panelVisibilityStrategy->GetActiveScreen();
        return Result(active.has_value() ? active->second : Engine::Ref<V>(),
                      panelVisibilityStrategy->GetActiveTask(panelId));
    }

    void ForgetOngoingOpen(const K panelId, const Runtime::Task<bool>& openingTask) {
        const auto ongoing = ongoingOpenTaks.find(panelId);
        if (ongoing != ongoingOpenTaks.end() && ongoing->second == openingTask) {
            ongoingOpenTaks.erase(ongoing);
        }
    }

    Runtime::Task<void> CloseThroughStrategy(const K panelId, const bool animate, const bool tellStrategy) {
        InfoPtr info;
        if (!panelVisibilityStrategy->PanelCanBeClosed(panelId, info)) {
            co_return;
        }
        co_await info->panel->CloseAsync(animate);
        if (tellStrategy) {
            co_await panelVisibilityStrategy->OnPanelHideAsync(panelId, animate);
        }
        // Completing a life that is already complete fails the hide.
        info->panelTask.SetResult(true);
    }

    // The logged hide: "Started to close", then "Screen closed" or "Error closing" with
    // the exception. The lines frame every hide asked for: a panel the strategy would not
    // close (not shown, not on top) is left alone and still logs both.
    Runtime::Task<void> HidePanel(const K panelId, std::function<Runtime::Task<void>()> hide) {
        const std::string idText = PanelIdText(panelId);
        Engine::Debug::Log("Started to close " + idText);
        try {
            co_await hide();
            Engine::Debug::Log("Screen closed " + idText);
        } catch (...) {
            LogFailure("Error closing " + idText, std::current_exception());
            throw;
        }
    }

    static void LogFailure(const std::string& message, const std::exception_ptr& error) {
        Engine::Debug::LogError(message);
        Engine::Debug::LogException(error);
    }

    std::unordered_map<K, Runtime::Task<bool>> ongoingOpenTaks;
    std::unordered_map<K, Engine::Ref<V>> spawnedPanels;
    std::shared_ptr<Strategy> panelVisibilityStrategy;
    std::shared_ptr<IPanelResolver<K>> panelResolver;
    Engine::Ref<Engine::UI::Canvas> panelCanvas;
};

}  // namespace Pemble::Shared
