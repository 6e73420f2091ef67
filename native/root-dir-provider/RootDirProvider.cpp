// libruvo-root-dir-provider stand-in: keeps what it was created with; its table entries do nothing.
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_root_dir_provider.h"

namespace {

// Stores a logger pointer and copies of five directory texts, then gives them back by index.
// Instantiate fills both vectors before the block is returned and nothing changes them later, so
// the lookups need no lock. The function table does no work; the stored values are reached through
// the two exported lookups.
struct RootDirProviderImpl {
    std::vector<void*> dependencies;
    std::vector<std::string> texts;
};

// One function fills all six table slots, which works because it takes and returns nothing.
void NoOperation() {}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(root_dir_provider)

RUVO_STANDIN_EXPORT RootDirProviderModule* ruvo_root_dir_provider_instantiate(void* const logger, const char* const cacheDir, const char* const syncedHomeDir, const char* const nonSyncedHomeDir, const char* const gameAssetsDir, const char* const sharedDir) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_root_dir_provider_instantiate failed");
        return nullptr;
    }
    auto* impl = new RootDirProviderImpl();
    impl->dependencies.push_back(logger);
    // Null becomes empty text instead of being skipped, so later directories keep their index:
    // cacheDir is 0 and sharedDir is 4 whatever was null.
    impl->texts.emplace_back(cacheDir != nullptr ? cacheDir : "");
    impl->texts.emplace_back(syncedHomeDir != nullptr ? syncedHomeDir : "");
    impl->texts.emplace_back(nonSyncedHomeDir != nullptr ? nonSyncedHomeDir : "");
    impl->texts.emplace_back(gameAssetsDir != nullptr ? gameAssetsDir : "");
    impl->texts.emplace_back(sharedDir != nullptr ? sharedDir : "");
    RootDirProviderModule* block = StandinCore::MakeBlock<RootDirProviderModule>(impl, RootDirProviderApi{&NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation});
    if (block == nullptr) {
        // The copied texts go with impl here, since no block was made to own them.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_root_dir_provider_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_root_dir_provider_free(RootDirProviderModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<RootDirProviderImpl>(instance);
    control.CountFree();
    control.Report("ruvo_root_dir_provider_free");
}

RUVO_STANDIN_EXPORT void* ruvo_root_dir_provider_standin_dependency(const RootDirProviderModule* const instance, const int32_t index) {
    const auto& self = StandinCore::SelfOf<RootDirProviderImpl>(instance->state);
    // Only the logger is stored, so index 0 returns it, while 1 or -1 returns null.
    return index >= 0 && static_cast<std::size_t>(index) < self.dependencies.size() ? self.dependencies[static_cast<std::size_t>(index)] : nullptr;
}

RUVO_STANDIN_EXPORT const char* ruvo_root_dir_provider_standin_text(const RootDirProviderModule* const instance, const int32_t index) {
    const auto& self = StandinCore::SelfOf<RootDirProviderImpl>(instance->state);
    // The pointer refers to the stored string and stays valid until the instance is freed; the
    // caller must not free it. A directory given as null reads back as empty text, while index 5
    // returns null.
    return index >= 0 && static_cast<std::size_t>(index) < self.texts.size() ? self.texts[static_cast<std::size_t>(index)].c_str() : nullptr;
}
