// A desktop has no Mali processor: the count is 0 until a test sets one.
#include <atomic>

#include "MaliGPUInfo.h"

namespace {
std::atomic<int> coreCount{0};
}

extern "C" __attribute__((visibility("default"))) int MaliGPUInfoGetMaliCoreCount(void) {
    return coreCount.load();
}

extern "C" __attribute__((visibility("default"))) void MaliGPUInfoStandInSetCoreCount(const int count) {
    coreCount.store(count);
}
