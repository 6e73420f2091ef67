// Deep links as `--open-link` hands them to the deep-link library: a link is refused, or it
// is run; a run is announced once, its first step finds no handler (none is registered)
// and fails, and the run finishes once with an error, all before the open returns.
#include <ruvo_deeplinks.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" DeeplinksModule* ruvo_deeplinks_instantiate_android(void*, void*, void*, void*, void*, void*, void*, void*,
                                                                void*, void*, void*, void*, void*, void*, const char*);
extern "C" void ruvo_deeplinks_free(DeeplinksModule* instance);
extern "C" int32_t ruvo_deeplinks_standin_open_link(DeeplinksModule* instance, const char* link);

namespace {

struct Counts {
    int started = 0;
    int executing = 0;
    int completed = 0;
    int finished = 0;
    int failedSteps = 0;
    int failedRuns = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    static DeeplinksModule* const module = [] {
        DeeplinksModule* const instance = ruvo_deeplinks_instantiate_android(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                             nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                             nullptr, nullptr, nullptr, nullptr, "");
        instance->api.enable_deeplinks_processing(instance->state);
        return instance;
    }();
    // A link is a C string: it ends at the first NUL.
    const std::string link(reinterpret_cast<const char*>(data), size);
    Counts counts;
    const int64_t listener = module->api.subscribe_listener(
        module->state, [](void* u, const char*) { ++static_cast<Counts*>(u)->started; },
        [](void* u, Marshaling_C_API_DeeplinksExecutionStepInfo) { ++static_cast<Counts*>(u)->executing; },
        [](void* u, Marshaling_C_API_DeeplinksExecutionStepInfo, Marshaling_C_API_DeeplinksExecutionStepResult result) {
            Counts& counts = *static_cast<Counts*>(u);
            ++counts.completed;
            counts.failedSteps += result.outcome != 0 ? 1 : 0;
        },
        [](void* u, const char*, int32_t outcome) {
            Counts& counts = *static_cast<Counts*>(u);
            ++counts.finished;
            counts.failedRuns += outcome != 0 ? 1 : 0;
        }, &counts);
    const int32_t opened = ruvo_deeplinks_standin_open_link(module, link.c_str());
    module->api.unsubscribe_listener(module->state, listener);
    // With no handler the first step fails, and with it the run.
    const bool runOnce = counts.started == 1 && counts.executing == 1 && counts.completed == 1 &&
                         counts.failedSteps == 1 && counts.finished == 1 && counts.failedRuns == 1;
    const bool untouched = counts.started == 0 && counts.executing == 0 && counts.completed == 0 && counts.finished == 0;
    if (opened == 1 ? !runOnce : !untouched) {
        std::abort();
    }
    return 0;
}
