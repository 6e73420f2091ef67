/*
 * Fans application events out to registered listeners, held as raw pointers that the registrants
 * own. Updatables go through two queues that are drained at the start of the next Update, so the
 * list stays stable while it is walked. The other events walk a copy of their list instead.
 */
#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"

#include <algorithm>

namespace Pemble::Shared {

void AppNotifier::RegisterUpdatable(IUpdatable& updatable) { updatablesToAdd.push_back(&updatable); }

// Takes effect at the next Update. When called during a pass, an updatable whose turn is still to
// come is called once more, so it must stay alive until that pass ends.
void AppNotifier::UnRegisterUpdatable(IUpdatable& updatable) { updatablesToRemove.push_back(&updatable); }

void AppNotifier::RegisterShutdown(IShutdown& shutdown) { thingsToNotifyOnShutdown.push_back(&shutdown); }

void AppNotifier::RegisterFocus(IApplicationNotify& applicationNotify) {
    thingsToNotifyOnFocus.push_back(&applicationNotify);
}

void AppNotifier::RegisterAppLaunch(IApplicationNotify& applicationNotify) {
    thingsToNotifyOnAppLaunch.push_back(&applicationNotify);
}

void AppNotifier::Update() {
    if (!updatablesToAdd.empty()) {
        // Additions go before removals, so registering and then unregistering between two updates
        // leaves nothing behind.
        thingsToNotifyOnUpdate.insert(thingsToNotifyOnUpdate.end(), updatablesToAdd.begin(), updatablesToAdd.end());
        updatablesToAdd.clear();
    }
    if (!updatablesToRemove.empty()) {
        for (IUpdatable* const updatable : updatablesToRemove) {
            // Removes one occurrence per request: an updatable registered twice needs two.
            const auto found = std::find(thingsToNotifyOnUpdate.begin(), thingsToNotifyOnUpdate.end(), updatable);
            if (found != thingsToNotifyOnUpdate.end()) {
                thingsToNotifyOnUpdate.erase(found);
            }
        }
        updatablesToRemove.clear();
    }
    // By index, without a per-frame copy: an updatable may register or unregister others
    // meanwhile, which only touches the queues; a Clear ends the loop.
    for (std::size_t i = 0; i < thingsToNotifyOnUpdate.size(); ++i) {
        thingsToNotifyOnUpdate[i]->Update();
    }
}

void AppNotifier::Launch() {
    // A listener may register another during its call, which could reallocate the member vector;
    // the newcomer misses this round.
    const std::vector<IApplicationNotify*> listeners = thingsToNotifyOnAppLaunch;
    for (IApplicationNotify* const listener : listeners) {
        listener->ApplicationLaunch();
    }
}

void AppNotifier::Focus(bool focus) {
    const std::vector<IApplicationNotify*> listeners = thingsToNotifyOnFocus;
    for (IApplicationNotify* const listener : listeners) {
        listener->ApplicationFocus(focus);
    }
}

void AppNotifier::Pause(bool /*focus*/) {}

void AppNotifier::Shutdown() {
    // With the copy, a listener that calls Clear does not cut off those after it.
    const std::vector<IShutdown*> listeners = thingsToNotifyOnShutdown;
    for (IShutdown* const listener : listeners) {
        listener->Shutdown();
    }
}

void AppNotifier::Clear() {
    thingsToNotifyOnUpdate.clear();
    thingsToNotifyOnShutdown.clear();
}

}  // namespace Pemble::Shared
