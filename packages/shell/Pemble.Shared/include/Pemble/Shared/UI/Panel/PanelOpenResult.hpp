#pragma once
// PanelOpenResult<K,V>: what a show answers: the shown panel and its life task, which
// completes with true when the panel is closed (an empty task when there is none).
#include <Engine/Ref.hpp>
#include <Runtime/Task.hpp>

#include <utility>

namespace Pemble::Shared {

template <typename K, typename V>
struct PanelOpenResult {
    PanelOpenResult(Engine::Ref<V> panel, Runtime::Task<bool> openTask)
        : panel(std::move(panel)), openTask(std::move(openTask)) {}

    Engine::Ref<V> panel;
    Runtime::Task<bool> openTask;
};

}  // namespace Pemble::Shared
