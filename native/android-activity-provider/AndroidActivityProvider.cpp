// libruvo-android-activity-provider stand-in: hands back the activity handle it was given.
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_android_activity_provider.h"

namespace {

// Keeps the two pointers given at instantiation and hands the activity back through the module's
// function table. Instantiation wraps this state and the table in one block; GetActivity and the
// logger getter find the state again through the block's state handle. The pointers are only
// stored, so this code neither dereferences nor deletes what they point to.
struct AndroidActivityProviderImpl {
    void* logger = nullptr;
    void* activity = nullptr;
};

void* GetActivity(AndroidActivityProviderState state) {
    return StandinCore::SelfOf<AndroidActivityProviderImpl>(state).activity;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(android_activity_provider)

RUVO_STANDIN_EXPORT AndroidActivityProviderModule* ruvo_android_activity_provider_instantiate(void* const logger,
                                                                                             void* const activity) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_android_activity_provider_instantiate failed");
        return nullptr;
    }
    auto* impl = new AndroidActivityProviderImpl{logger, activity};
    AndroidActivityProviderModule* block =
        StandinCore::MakeBlock<AndroidActivityProviderModule>(impl, AndroidActivityProviderApi{&GetActivity});
    // Without a block nothing else refers to the state, so it is deleted here; once a block
    // exists, the state is reached through it and goes with the free function.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_android_activity_provider_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_android_activity_provider_free(AndroidActivityProviderModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<AndroidActivityProviderImpl>(instance);
    control.CountFree();
    control.Report("ruvo_android_activity_provider_free");
}

RUVO_STANDIN_EXPORT void* ruvo_android_activity_provider_standin_logger(const AndroidActivityProviderModule* const instance) {
    return StandinCore::SelfOf<AndroidActivityProviderImpl>(instance->state).logger;
}
