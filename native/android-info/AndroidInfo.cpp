// libruvo-android-info stand-in: keeps what it was created with; its table entries do nothing.
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_android_info.h"

namespace {

// Records the three pointers passed at instantiation so that they can be read back by index. The
// five entries of the function table share one empty function, so calling them changes nothing in
// this state.
struct AndroidInfoImpl {
    std::vector<void*> dependencies;
    std::vector<std::string> texts;
};

void NoOperation() {}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(android_info)

RUVO_STANDIN_EXPORT AndroidInfoModule* ruvo_android_info_instantiate(void* const logger, void* const taskQueue, void* const androidActivityProvider) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_android_info_instantiate failed");
        return nullptr;
    }
    auto* impl = new AndroidInfoImpl();
    // The push order fixes the indexes of the dependency getter: 0 is the logger, 1 the task
    // queue, 2 the activity provider.
    impl->dependencies.push_back(logger);
    impl->dependencies.push_back(taskQueue);
    impl->dependencies.push_back(androidActivityProvider);
    AndroidInfoModule* block = StandinCore::MakeBlock<AndroidInfoModule>(impl, AndroidInfoApi{&NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_android_info_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_android_info_free(AndroidInfoModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<AndroidInfoImpl>(instance);
    control.CountFree();
    control.Report("ruvo_android_info_free");
}

RUVO_STANDIN_EXPORT void* ruvo_android_info_standin_dependency(const AndroidInfoModule* const instance, const int32_t index) {
    const auto& self = StandinCore::SelfOf<AndroidInfoImpl>(instance->state);
    // The sign is tested before the cast because -1 would turn into a huge unsigned value. With
    // three entries, index 2 gives the activity provider, while 3 and -1 give null.
    return index >= 0 && static_cast<std::size_t>(index) < self.dependencies.size() ? self.dependencies[static_cast<std::size_t>(index)] : nullptr;
}
