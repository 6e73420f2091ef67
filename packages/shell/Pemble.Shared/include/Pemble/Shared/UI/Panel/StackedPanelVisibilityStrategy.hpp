#pragma once
// StackedPanelVisibilityStrategy<K,V>: a stack of popups. Showing one either closes every
// popup (not as a child) or pauses the one on top (as a child); hiding the top one
// resumes the one below. Only the top popup is open; every entry below it is paused.
#include <vector>

#include "Pemble/Shared/UI/Panel/IPanelVisibilityStrategy.hpp"

namespace Pemble::Shared {

template <typename K, typename V>
class StackedPanelVisibilityStrategy : public IPanelVisibilityStrategy<K, V> {
public:
    using Base = IPanelVisibilityStrategy<K, V>;
    using typename Base::ActiveScreen;
    using typename Base::InfoPtr;

    Runtime::Task<void> OnPanelShowAsync(const bool animate, InfoPtr info, const bool showAsChild) override {
        co_await HidePreviousPopupsAsync(animate, showAsChild);
        activePopups.push_back(std::move(info));
    }

    Runtime::Task<void> OnPanelHideAsync(K /*panelId*/, const bool animate) override {
        if (activePopups.empty()) {
            co_return;
        }
        // Pops whatever is on top now, whatever its id.
        activePopups.pop_back();
        co_await ShowPreviousPopupsAsync(animate);
    }

    bool PanelCanBeClosed(const K panelId, InfoPtr& info) override {
        if (IsPanelActive(panelId)) {
            info = activePopups.back();
            return true;
        }
        info = nullptr;
        return false;
    }

    bool IsPanelShown(const K panelId) const override {
        return IsPanelActive(panelId) && activePopups.back()->showDone;
    }

    bool IsAnyPanelActive() const override { return !activePopups.empty(); }

    void PanelShowCompleted(const K panelId) override {
        if (IsPanelActive(panelId)) {
            activePopups.back()->showDone = true;
        }
    }

    // Top first.
    std::vector<Engine::Ref<V>> GetAllActiveScreens() const override {
        std::vector<Engine::Ref<V>> panels;
        for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it) {
            panels.push_back((*it)->panel);
        }
        return panels;
    }

    ActiveScreen GetActiveScreen() const override {
        if (activePopups.empty()) {
            return std::nullopt;
        }
        return std::make_pair(activePopups.back()->panelId, activePopups.back()->panel);
    }

    // The entry nearest the top with that id.
    Engine::Ref<V> GetPanelIfActivated(const K panelId) const override {
        for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it) {
            if ((*it)->panelId == panelId) {
                return (*it)->panel;
            }
        }
        return {};
    }

    // The top's life when the top has the id; none otherwise.
    Runtime::Task<bool> GetActiveTask(const K panelId) const override {
        if (!IsPanelActive(panelId)) {
            return {};
        }
        return activePopups.back()->panelTask.Task();
    }

    // Every popup closes with animation, top first, all started at once.
    Runtime::Task<void> CloseAll() override {
        // A snapshot: on-close actions run inside CloseAsync and may show or hide popups.
        const std::vector<InfoPtr> popups = activePopups;
        std::vector<Runtime::Task<void>> closes;
        for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
            closes.push_back((*it)->panel->CloseAsync(true));
        }
        activePopups.clear();
        return Runtime::WhenAll(std::move(closes));
    }

    void ForceCloseAll() override {
        const std::vector<InfoPtr> popups = activePopups;
        for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
            (*it)->panel->ForceClose();
        }
        activePopups.clear();
    }

private:
    bool IsPanelActive(const K panelId) const {
        return !activePopups.empty() && activePopups.back()->panelId == panelId;
    }

    Runtime::Task<void> HidePreviousPopupsAsync(const bool animate, const bool showAsChild) {
        if (activePopups.empty()) {
            co_return;
        }
        if (showAsChild) {
            // The paused popup stays on the stack, under the one about to be pushed.
            co_await activePopups.back()->panel->PauseAsync(animate);
            co_return;
        }
        co_await CloseAllAsync(animate);
    }

    // One after another, top first; only the first close is animated.
    Runtime::Task<void> CloseAllAsync(const bool animate) {
        bool animateOnce = animate;
        while (!activePopups.empty()) {
            const InfoPtr top = activePopups.back();
            activePopups.pop_back();
            co_await top->panel->CloseAsync(animateOnce);
            top->panelTask.TrySetResult(true);
            animateOnce = false;
        }
    }

    Runtime::Task<void> ShowPreviousPopupsAsync(const bool animate) {
        if (activePopups.empty()) {
            co_return;
        }
        co_await activePopups.back()->panel->Resume(animate);
    }

    std::vector<InfoPtr> activePopups;
};

}  // namespace Pemble::Shared
