// libruvo-url-launcher stand-in: keeps what it was created with; its table entries do nothing.
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_url_launcher.h"

namespace {

struct UrlLauncherImpl {
    // The order of insertion is the index contract of the dependency entry below: 0 is the logger
    // and 1 the activity provider. The pointers are borrowed, and no code here deletes what they
    // point to.
    std::vector<void*> dependencies;
    std::vector<std::string> texts;
};

void NoOperation() {}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(url_launcher)

RUVO_STANDIN_EXPORT UrlLauncherModule* ruvo_url_launcher_instantiate_android(void* const logger, void* const activityProvider) {
    auto& control = StandinCore::LibraryControl();
    // A pending failure is taken before the allocation, so this exit has nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_url_launcher_instantiate_android failed");
        return nullptr;
    }
    auto* impl = new UrlLauncherImpl();
    impl->dependencies.push_back(logger);
    impl->dependencies.push_back(activityProvider);
    UrlLauncherModule* block = StandinCore::MakeBlock<UrlLauncherModule>(impl, UrlLauncherApi{&NoOperation});
    // Without a block there is no owner for impl, so it is deleted here before null goes back to
    // the caller.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_url_launcher_instantiate_android");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_url_launcher_free(UrlLauncherModule* const instance) {
    // A null instance leaves before CountFree, so it adds nothing to the free count and reports
    // nothing.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<UrlLauncherImpl>(instance);
    control.CountFree();
    control.Report("ruvo_url_launcher_free");
}

RUVO_STANDIN_EXPORT void* ruvo_url_launcher_standin_dependency(const UrlLauncherModule* const instance, const int32_t index) {
    const auto& self = StandinCore::SelfOf<UrlLauncherImpl>(instance->state);
    // With two dependencies, indexes 0 and 1 answer, while -1 and 2 both give null.
    return index >= 0 && static_cast<std::size_t>(index) < self.dependencies.size() ? self.dependencies[static_cast<std::size_t>(index)] : nullptr;
}
