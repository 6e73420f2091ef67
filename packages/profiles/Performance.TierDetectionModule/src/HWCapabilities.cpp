/*
 * Asks a native library for the Mali core count and remembers the outcome of the search. The first
 * count request loads the library and finds its function; later requests reuse the pointer, or
 * give 0 if the search failed. All methods share one Lookup, and setting a path clears it so that
 * the next request searches again.
 */
#include "Vesk/Performance/TierDetectionModule/HWCapabilities.hpp"

#include <dlfcn.h>

#include <Engine/Debug.hpp>

namespace Vesk::Performance::TierDetectionModule {

namespace {

using CoreCountFunction = int (*)();

struct Lookup {
    std::string path = VESK_MALI_GPU_INFO_LIBRARY;
    bool done = false;
    void* library = nullptr;
    CoreCountFunction entryPoint = nullptr;

    // Clears done as well as the pointers; otherwise a new path would never be tried.
    void Forget() {
        if (library != nullptr) {
            dlclose(library);
        }
        library = nullptr;
        entryPoint = nullptr;
        done = false;
    }
};

// A function-local static is built on first use, so callers need not care about the initialization
// order of globals.
Lookup& State() {
    static Lookup lookup;
    return lookup;
}

// Once per lookup; a library that is not there is a normal case on most devices.
void LookUpEntryPoint(Lookup& lookup) {
    // Set before the attempt, so a failure counts as done too and neither the load nor its warning
    // is repeated on later calls.
    lookup.done = true;
    // Stays mapped after Forget, like every native library we load.
    lookup.library = dlopen(lookup.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (lookup.library == nullptr) {
        Engine::Debug::LogWarning("MaliGPUInfo: library not found at " + lookup.path + "; core count 0");
        return;
    }
    lookup.entryPoint = reinterpret_cast<CoreCountFunction>(dlsym(lookup.library, "MaliGPUInfoGetMaliCoreCount"));
    // The library handle is kept even without the function, and Forget closes it later.
    if (lookup.entryPoint == nullptr) {
        Engine::Debug::LogWarning("MaliGPUInfo: no entry point MaliGPUInfoGetMaliCoreCount in " + lookup.path +
                                  "; core count 0");
    }
}

}  // namespace

std::int32_t HWCapabilities::GetMaliGPUCoreCount() {
    Lookup& lookup = State();
    if (!lookup.done) {
        LookUpEntryPoint(lookup);
    }
    // The library's number is passed on unchecked; GenerateFullGPUName accepts it when it is above
    // 0.
    return lookup.entryPoint != nullptr ? lookup.entryPoint() : 0;
}

void HWCapabilities::SetLibraryPath(std::string path) {
    Lookup& lookup = State();
    lookup.Forget();
    lookup.path = std::move(path);
}

const std::string& HWCapabilities::LibraryPath() { return State().path; }

void HWCapabilities::Reset() { SetLibraryPath(VESK_MALI_GPU_INFO_LIBRARY); }

}  // namespace Vesk::Performance::TierDetectionModule
