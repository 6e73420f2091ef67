#pragma once
// The immutable sample block of a clip. The mixer reads it from the audio thread, so it
// never changes once made: AudioClip::SetData swaps in a new block instead.
#include <cstdint>
#include <vector>

namespace Engine {

struct AudioClipData {
    std::vector<float> samples;  // interleaved, channels × frames
    int32_t frames = 0;          // samples per channel
    int32_t channels = 1;        // 1 or 2
    int32_t frequency = 48000;   // frames per second
};

}  // namespace Engine
