/*
 * Keeps the records of shown panels in one list, in show order, and answers the panel manager's
 * queries from it. A show appends a record, PanelShowCompleted marks it once the opening has
 * finished, and a hide takes it out again. Lookups by id use the earliest matching record, except
 * IsPanelShown, which accepts any finished one.
 */
#pragma once
// MultiplePanelVisibilityStrategy<K,V>: any number of panels side by side; showing and
// hiding touch no other panel. Lives in a namespace of its own.
#include <vector>

#include "Pemble/Shared/UI/Panel/IPanelVisibilityStrategy.hpp"

namespace Pemble::Shared::Panel {

template <typename K, typename V>
class MultiplePanelVisibilityStrategy : public IPanelVisibilityStrategy<K, V> {
public:
    using Base = IPanelVisibilityStrategy<K, V>;
    using typename Base::ActiveScreen;
    using typename Base::InfoPtr;

    Runtime::Task<void> OnPanelShowAsync(bool /*animate*/, InfoPtr info, bool /*showAsChild*/) override {
        // Listed before the manager opens the panel, so GetPanelIfActivated can already return a
        // panel that is still opening, while IsPanelShown stays false until showDone is set.
        activePanels.push_back(std::move(info));
        return Runtime::CompletedTask();
    }

    Runtime::Task<void> OnPanelHideAsync(const K panelId, bool /*animate*/) override {
        for (auto it = activePanels.begin(); it != activePanels.end(); ++it) {
            if ((*it)->panelId == panelId) {
                // Erasing invalidates the iterator, so the loop must stop here. Only the earliest
                // record of the id goes; an unknown id changes nothing.
                activePanels.erase(it);
                break;
            }
        }
        return Runtime::CompletedTask();
    }

    bool PanelCanBeClosed(const K panelId, InfoPtr& info) override {
        info = FirstEntryOf(panelId);
        // showDone is not checked, so a panel still opening may be closed too. On false, info is
        // null and the manager skips the close.
        return info != nullptr;
    }

    bool IsPanelShown(const K panelId) const override {
        for (const InfoPtr& entry : activePanels) {
            if (entry->panelId == panelId && entry->showDone) {
                return true;
            }
        }
        return false;
    }

    bool IsAnyPanelActive() const override { return !activePanels.empty(); }

    void PanelShowCompleted(const K panelId) override {
        // A panel hidden while it was opening has no record left, and then there is nothing to
        // mark.
        if (const InfoPtr entry = FirstEntryOf(panelId)) {
            entry->showDone = true;
        }
    }

    std::vector<Engine::Ref<V>> GetAllActiveScreens() const override {
        std::vector<Engine::Ref<V>> panels;
        for (const InfoPtr& entry : activePanels) {
            panels.push_back(entry->panel);
        }
        return panels;
    }

    // The earliest shown panel.
    ActiveScreen GetActiveScreen() const override {
        if (activePanels.empty()) {
            return std::nullopt;
        }
        return std::make_pair(activePanels.front()->panelId, activePanels.front()->panel);
    }

    Engine::Ref<V> GetPanelIfActivated(const K panelId) const override {
        const InfoPtr entry = FirstEntryOf(panelId);
        return entry != nullptr ? entry->panel : Engine::Ref<V>();
    }

    // The first entry's life; none when the list does not hold the id.
    Runtime::Task<bool> GetActiveTask(const K panelId) const override {
        const InfoPtr entry = FirstEntryOf(panelId);
        return entry != nullptr ? entry->panelTask.Task() : Runtime::Task<bool>();
    }

    // Without animation, in list order, all started at once.
    Runtime::Task<void> CloseAll() override {
        // A snapshot: on-close actions run inside CloseAsync and may show or hide panels.
        const std::vector<InfoPtr> panels = activePanels;
        std::vector<Runtime::Task<void>> closes;
        for (const InfoPtr& entry : panels) {
            closes.push_back(entry->panel->CloseAsync(false));
        }
        // The records go without waiting for the closes to finish; the returned task is what tells
        // the caller that they have.
        activePanels.clear();
        return Runtime::WhenAll(std::move(closes));
    }

    void ForceCloseAll() override {
        // Copied because ForceClose runs the OnHide actions, which may change activePanels and so
        // invalidate a loop over it.
        const std::vector<InfoPtr> panels = activePanels;
        for (const InfoPtr& entry : panels) {
            entry->panel->ForceClose();
        }
        activePanels.clear();
    }

private:
    InfoPtr FirstEntryOf(const K panelId) const {
        for (const InfoPtr& entry : activePanels) {
            if (entry->panelId == panelId) {
                return entry;
            }
        }
        return nullptr;
    }

    std::vector<InfoPtr> activePanels;
};

}  // namespace Pemble::Shared::Panel
