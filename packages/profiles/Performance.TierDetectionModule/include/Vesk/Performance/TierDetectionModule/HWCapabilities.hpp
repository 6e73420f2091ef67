#pragma once
// Hardware facts from native libraries beside the game.
#include <cstdint>
#include <string>

namespace Vesk::Performance::TierDetectionModule {

class HWCapabilities {
public:
    // The Mali processor's shader-core count from the native library, greater than 0 when
    // it can tell. The library and its entry point are looked up on the first call and
    // kept; a library or entry point that is missing gives 0 (logged once).
    static std::int32_t GetMaliGPUCoreCount();

    // Where the library is looked up (an absolute path); forgets an earlier lookup. The
    // default is the stand-in built beside the game.
    static void SetLibraryPath(std::string path);
    static const std::string& LibraryPath();
    // Back to the default path, lookup forgotten (tests).
    static void Reset();
};

}  // namespace Vesk::Performance::TierDetectionModule
