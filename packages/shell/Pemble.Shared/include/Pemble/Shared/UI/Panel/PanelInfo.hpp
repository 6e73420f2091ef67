#pragma once
// PanelInfo<K,V>: the record of one shown panel, made by the panel manager at each show
// and held by the visibility strategy while the panel is registered.
#include <Engine/Ref.hpp>
#include <Runtime/Task.hpp>

#include <utility>

namespace Pemble::Shared {

template <typename K, typename V>
class PanelInfo {
public:
    PanelInfo(K panelId, Runtime::TaskCompletionSource<bool> panelTask, Engine::Ref<V> panel, bool showDone)
        : panelId(panelId), panelTask(std::move(panelTask)), panel(std::move(panel)), showDone(showDone) {}

    K panelId;
    // The panel's life: completed with true when the panel is closed through a hide or
    // to make room for another panel. Its task is the show's openTask.
    Runtime::TaskCompletionSource<bool> panelTask;
    Engine::Ref<V> panel;
    // Set once the panel's opening has finished.
    bool showDone;
};

}  // namespace Pemble::Shared
