/*
 * Keeps one process-wide profile manager, built on first access. Applying replaces the stack with
 * an empty one, then raises the counter and notifies listeners. ResetForTests destroys the object,
 * so references obtained earlier dangle.
 */
#include "Vesk/Performance/ProfileManager.hpp"

#include <memory>

namespace Vesk::Performance {

namespace {
std::unique_ptr<ProfileManager>& InstanceSlot() {
    static std::unique_ptr<ProfileManager> instance;
    return instance;
}
}  // namespace

ProfileManager& ProfileManager::Instance() {
    std::unique_ptr<ProfileManager>& slot = InstanceSlot();
    if (!slot) {
        slot = std::make_unique<ProfileManager>();
    }
    return *slot;
}

void ProfileManager::Apply() {
    stack = ProfileStack{};
    ++applyCount;
    OnChanged(stack);
}

void ProfileManager::ResetForTests() { InstanceSlot().reset(); }

}  // namespace Vesk::Performance
