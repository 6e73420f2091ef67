#pragma once
// SinglePanelVisibilityStrategy<K,V>: at most one panel; showing one closes the one before
// and completes its life. The game's screens use it.
//
// A record whose life is already complete (its panel closed by the manager without telling
// the strategy, HidePanelIgnoreChildAsync) counts as no active panel: it is closed, and
// completing its life again would fail every later show.
#include "Pemble/Shared/UI/Panel/IPanelVisibilityStrategy.hpp"

namespace Pemble::Shared {

template <typename K, typename V>
class SinglePanelVisibilityStrategy : public IPanelVisibilityStrategy<K, V> {
public:
    using Base = IPanelVisibilityStrategy<K, V>;
    using typename Base::ActiveScreen;
    using typename Base::InfoPtr;

    Runtime::Task<void> OnPanelShowAsync(const bool animate, InfoPtr info, const bool /*showAsChild*/) override {
        if (HasActive()) {
            co_await activePanel->panel->CloseAsync(animate);
            // Whatever is active once the close has finished is the one that was made room for.
            if (HasActive()) {
                activePanel->panelTask.SetResult(true);
            }
        }
        activePanel = std::move(info);
    }

    Runtime::Task<void> OnPanelHideAsync(K /*panelId*/, bool /*animate*/) override {
        activePanel = nullptr;
        return Runtime::CompletedTask();
    }

    bool PanelCanBeClosed(const K panelId, InfoPtr& info) override {
        if (IsPanelActive(panelId)) {
            info = activePanel;
            return true;
        }
        info = nullptr;
        return false;
    }

    bool IsPanelShown(const K panelId) const override { return IsPanelActive(panelId) && activePanel->showDone; }

    bool IsAnyPanelActive() const override { return HasActive(); }

    void PanelShowCompleted(const K panelId) override {
        if (IsPanelActive(panelId)) {
            activePanel->showDone = true;
        }
    }

    std::vector<Engine::Ref<V>> GetAllActiveScreens() const override {
        return {HasActive() ? activePanel->panel : Engine::Ref<V>()};
    }

    ActiveScreen GetActiveScreen() const override {
        if (!HasActive()) {
            return std::nullopt;
        }
        return std::make_pair(activePanel->panelId, activePanel->panel);
    }

    Engine::Ref<V> GetPanelIfActivated(K /*panelId*/) const override {
        return HasActive() ? activePanel->panel : Engine::Ref<V>();
    }

    // The active panel's life whatever the id; none when no panel is active.
    Runtime::Task<bool> GetActiveTask(K /*panelId*/) const override {
        return HasActive() ? activePanel->panelTask.Task() : Runtime::Task<bool>();
    }

    Runtime::Task<void> CloseAll() override {
        if (!HasActive()) {
            activePanel = nullptr;
            return Runtime::CompletedTask();
        }
        Runtime::Task<void> closing = activePanel->panel->CloseAsync(false);
        activePanel = nullptr;
        return closing;
    }

    void ForceCloseAll() override {
        if (!HasActive()) {
            activePanel = nullptr;
            return;
        }
        activePanel->panel->ForceClose();
        activePanel = nullptr;
    }

private:
    bool HasActive() const { return activePanel != nullptr && !activePanel->panelTask.Task().IsCompleted(); }
    bool IsPanelActive(const K panelId) const { return HasActive() && activePanel->panelId == panelId; }

    InfoPtr activePanel;
};

}  // namespace Pemble::Shared
