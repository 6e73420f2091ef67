// WAV clips: any bytes give a clip of finite samples or a FormatException.
#include <Engine/AudioClip.hpp>
#include <Runtime/Exceptions.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    try {
        const auto clip = Engine::AudioClip::LoadWav({data, size}, "fuzz");
        for (const float sample : clip->Data()->samples) {
            if (!std::isfinite(sample)) {
                std::abort();
            }
        }
    } catch (const Runtime::FormatException&) {
    }
    return 0;
}
