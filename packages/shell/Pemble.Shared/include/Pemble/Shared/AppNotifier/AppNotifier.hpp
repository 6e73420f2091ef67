#pragma once
// Fans the scene root's per-frame update and its application callbacks out to objects
// that are no engine components. Holds references only: a listener must unregister (or
// the notifier be cleared) before the listener goes. No list checks for duplicates.
#include <vector>

#include "Pemble/Shared/AppNotifier/IUpdatable.hpp"

namespace Pemble::Shared {

class AppNotifier {
public:
    AppNotifier() = default;
    AppNotifier(const AppNotifier&) = delete;
    AppNotifier& operator=(const AppNotifier&) = delete;

    // Queued; the change takes effect at the next Update.
    void RegisterUpdatable(IUpdatable& updatable);
    void UnRegisterUpdatable(IUpdatable& updatable);

    // Take effect at once.
    void RegisterShutdown(IShutdown& shutdown);
    void RegisterFocus(IApplicationNotify& applicationNotify);
    void RegisterAppLaunch(IApplicationNotify& applicationNotify);

    // Applies the queued additions, then the queued removals (first occurrence each), then
    // updates every updatable in list order. A listener's exception ends the pass.
    void Update();
    void Launch();
    void Focus(bool focus);
    // Nobody registers for pause; kept so the root can forward the engine's callback.
    void Pause(bool focus);
    void Shutdown();
    // Empties the update and shut-down lists; focus, launch and the queues keep theirs.
    void Clear();

private:
    std::vector<IUpdatable*> thingsToNotifyOnUpdate;
    std::vector<IShutdown*> thingsToNotifyOnShutdown;
    std::vector<IApplicationNotify*> thingsToNotifyOnFocus;
    std::vector<IApplicationNotify*> thingsToNotifyOnPause;
    std::vector<IApplicationNotify*> thingsToNotifyOnAppLaunch;
    std::vector<IUpdatable*> updatablesToAdd;
    std::vector<IUpdatable*> updatablesToRemove;
};

}  // namespace Pemble::Shared
