#pragma once
// IPanelVisibilityStrategy<K,V>: the policy half of the panel manager. It remembers which
// panels are shown and closes, pauses and resumes the others around each show and hide.
#include <Engine/Ref.hpp>
#include <Runtime/Task.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Pemble/Shared/UI/Panel/PanelInfo.hpp"

namespace Pemble::Shared {

template <typename K, typename V>
class IPanelVisibilityStrategy {
public:
    using Info = PanelInfo<K, V>;
    using InfoPtr = std::shared_ptr<Info>;
    using ActiveScreen = std::optional<std::pair<K, Engine::Ref<V>>>;

    virtual ~IPanelVisibilityStrategy() = default;

    // Makes room for the panel of `info` and registers it.
    virtual Runtime::Task<void> OnPanelShowAsync(bool animate, InfoPtr info, bool showAsChild = false) = 0;
    // Forgets the hidden panel and restores what lay below it.
    virtual Runtime::Task<void> OnPanelHideAsync(K panelId, bool animate) = 0;
    // Whether the manager may close that panel now; `info` receives its record (or none).
    virtual bool PanelCanBeClosed(K panelId, InfoPtr& info) = 0;
    // Registered and finished opening.
    virtual bool IsPanelShown(K panelId) const = 0;
    virtual bool IsAnyPanelActive() const = 0;
    virtual void PanelShowCompleted(K panelId) = 0;
    virtual std::vector<Engine::Ref<V>> GetAllActiveScreens() const = 0;
    virtual ActiveScreen GetActiveScreen() const = 0;
    // An empty handle when none.
    virtual Engine::Ref<V> GetPanelIfActivated(K panelId) const = 0;
    // The registered panel's life task; an empty task when none.
    virtual Runtime::Task<bool> GetActiveTask(K panelId) const = 0;
    // Closes every registered panel and forgets them; no life is completed.
    virtual Runtime::Task<void> CloseAll() = 0;
    // Force-closes every registered panel at once and forgets them; no life is completed.
    virtual void ForceCloseAll() = 0;
};

}  // namespace Pemble::Shared
