// libruvo-right-to-be-forgotten stand-in: the flows are kept with their callbacks; cancel detaches a flow's callback only.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_right_to_be_forgotten.h"

namespace {

// Records each triggered flow with its callback and lets a caller remove it again by handle. Both
// table entries go through Self to the recorder of their instance, and neither runs a callback.
// The block from instantiate owns the Impl until free deletes both.
struct Impl {
    StandinCore::Dependencies dependencies;  // as instantiated
    AccountStandin::Recorder recorder;
    std::mutex mutex;

};

Impl& Self(const RightToBeForgottenState& state) { return StandinCore::SelfOf<Impl>(state); }

int64_t Trigger(RightToBeForgottenState s, Marshaling_C_API_RightToBeForgottenTriggerFlowCallback cb, void* userData) {
    // Returns the recorder's handle, the value Cancel needs to find this flow again.
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "trigger");
}
void Cancel(RightToBeForgottenState s, int64_t handle) { Self(s).recorder.Remove(handle, "cancel"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(right_to_be_forgotten)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(right_to_be_forgotten, RightToBeForgottenModule, Self)

RUVO_STANDIN_EXPORT RightToBeForgottenModule* ruvo_right_to_be_forgotten_instantiate(
    void* const logger, void* const jsonRpc, void* const popupWebview, void* const fileSystem,
    void* const rootDirProvider) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_right_to_be_forgotten_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();
    // Dependencies copies the pointers, not the objects behind them; free leaves those objects
    // alone. Index 2 reads back popupWebview.
    impl->dependencies =
        StandinCore::Dependencies{logger, jsonRpc, popupWebview, fileSystem, rootDirProvider};

    RightToBeForgottenModule* block = StandinCore::MakeBlock<RightToBeForgottenModule>(impl, RightToBeForgottenApi{&Trigger, &Cancel});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    // Sent only once the block exists, so this line means the caller gets a usable instance.
    control.Report("ruvo_right_to_be_forgotten_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_right_to_be_forgotten_free(RightToBeForgottenModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<Impl>(instance);
    // Counted after the deletion, so a raised count means the instance is already gone.
    control.CountFree();
    control.Report("ruvo_right_to_be_forgotten_free");
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(right_to_be_forgotten, RightToBeForgottenModule, Impl)
