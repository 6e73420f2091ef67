// libruvo-help-center stand-in. show copies the page and the optional context during the
// call (the binding frees them when it returns), keeps the copy for the control API and
// returns an id; closing a view through the control API calls its callback, as often as
// asked.
#include <map>
#include <mutex>
#include <string>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_help_center.h"

namespace {

struct Shown {
    Marshaling_C_API_HelpCenterCloseViewCallback callback;
    void* userData;
};

struct HelpCenterImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Guards shown, lastShow and nextId, which Show and the control entries may use from different
    // threads. The dependencies are set before the block exists and need no lock in instantiate.
    std::mutex mutex;
    // Closing looks an entry up without erasing it, which is what lets one id be closed
    // repeatedly. The map therefore grows by one entry with each show until the block is freed.
    std::map<int64_t, Shown> shown;
    std::string lastShow;
    // Ids start at 1 and rise by one for each show, so the first show returns 1 and the second 2.
    int64_t nextId = 1;
};

HelpCenterImpl& Self(const HelpCenterState& state) { return StandinCore::SelfOf<HelpCenterImpl>(state); }

// Building a std::string from a null pointer is undefined, so null is spelled out as a word. A
// real text "null" looks the same in the result.
std::string TextOf(const char* const text) { return text != nullptr ? text : "null"; }

int64_t Show(HelpCenterState state, const int32_t page, const Marshaling_C_API_HelpCenterOptionalParams params,
             Marshaling_C_API_HelpCenterCloseViewCallback callback, void* const userData) {
    // The text is built from the caller's pointers before the lock is taken, so only the
    // bookkeeping is serialised. With page 3, a null lastLevel and no list items it begins "page=3
    // lastLevel=null" and ends "abTests= boosters= options=".
    std::string line = "page=" + std::to_string(page) + " lastLevel=" + TextOf(params.lastLevel) +
                       " gold=" + std::to_string(params.goldBalance) + " abTests=";
    for (uint32_t i = 0; i < params.activeAbTestsCount; ++i) {
        line += (i == 0 ? "" : ",") + TextOf(params.activeAbTests[i].name) + ":" + std::to_string(params.activeAbTests[i].testCase);
    }
    line += " boosters=";
    for (uint32_t i = 0; i < params.boosterInventoryItemsCount; ++i) {
        line += (i == 0 ? "" : ",") + std::to_string(params.boosterInventoryItems[i].id) + ":" +
                std::to_string(params.boosterInventoryItems[i].amount);
    }
    line += " options=";
    // The count alone bounds the loop, so a null array is fine when the count is 0. Two options, a
    // with value b and c with a null value, give "a=b,c=null".
    for (uint32_t i = 0; i < params.optionsCount; ++i) {
        line += (i == 0 ? "" : ",") + TextOf(params.options[i].name) + "=" + TextOf(params.options[i].value);
    }
    HelpCenterImpl& self = Self(state);
    // One lock covers the text, the id and the map entry, so two concurrent shows cannot share an
    // id, and lastShow belongs to the show with the highest id.
    const std::lock_guard lock(self.mutex);
    self.lastShow = line;
    const int64_t id = self.nextId++;
    self.shown.emplace(id, Shown{callback, userData});
    return id;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(help_center)

RUVO_STANDIN_EXPORT HelpCenterModule* ruvo_help_center_instantiate(
    void* const logger, void* const rootDirProvider, void* const fileSystem, void* const popupWebview,
    void* const cuidProvider, void* const sessionKeyProvider, void* const signInSourceProvider,
    void* const tracking, void* const trackingIdProvider, void* const deviceInfo, const char*, int32_t,
    int32_t) {
    auto& control = StandinCore::LibraryControl();
    // A requested failure is taken before anything is allocated, so this path has nothing to
    // release.
    if (control.TakeFailure()) {
        control.Report("ruvo_help_center_instantiate failed");
        return nullptr;
    }
    auto* impl = new HelpCenterImpl();
    impl->dependencies = StandinCore::Dependencies{logger,
                                                   rootDirProvider,
                                                   fileSystem,
                                                   popupWebview,
                                                   cuidProvider,
                                                   sessionKeyProvider,
                                                   signInSourceProvider,
                                                   tracking,
                                                   trackingIdProvider,
                                                   deviceInfo};
    HelpCenterModule* block = StandinCore::MakeBlock<HelpCenterModule>(impl, HelpCenterApi{&Show});
    // Without a block nothing else holds impl, so it is deleted here. This path returns before the
    // success report.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_help_center_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_help_center_free(HelpCenterModule* const instance) {
    // Freeing null returns before the count and the report, so it leaves no trace in the control
    // state.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<HelpCenterImpl>(instance);
    control.CountFree();
    control.Report("ruvo_help_center_free");
}

RUVO_STANDIN_EXPORT const char* ruvo_help_center_standin_last_show(HelpCenterModule* const instance) {
    HelpCenterImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // The pointer leads into lastShow itself, not to a copy. It holds only until the next show
    // replaces the text or the block is freed, so callers should copy it at once. Before any show
    // it is an empty string.
    return self.lastShow.c_str();
}

RUVO_STANDIN_EXPORT int32_t ruvo_help_center_standin_close(HelpCenterModule* const instance, const int64_t showId) {
    HelpCenterImpl& self = Self(instance->state);
    // The entry is copied out so that the callback can run after the lock is released.
    Shown shown{};
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.shown.find(showId);
        if (found == self.shown.end()) {
            // 0 tells the caller that no show has this id and that no callback ran.
            return 0;
        }
        shown = found->second;
    }
    // This must stay outside the lock: std::mutex is not recursive, so a callback that shows
    // another page or closes a view would otherwise block on itself. The userData given to show
    // must still be valid at each close.
    shown.callback(shown.userData);
    return 1;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(help_center, HelpCenterModule, HelpCenterImpl)
