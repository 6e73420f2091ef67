#pragma once
// Clips with recognisable samples for the audio tests.
#include "Engine/AudioClip.hpp"

#include <memory>
#include <string>
#include <vector>

namespace AudioTest {

// Mono clip whose frame i holds (i + 1) / frames: every frame is distinct and non-zero.
inline std::shared_ptr<Engine::AudioClip> RampClip(const int frames, const int frequency = 48000) {
    auto clip = Engine::AudioClip::Create("ramp", frames, 1, frequency);
    std::vector<float> data(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        data[static_cast<size_t>(i)] = static_cast<float>(i + 1) / static_cast<float>(frames);
    }
    clip->SetData(data, 0);
    return clip;
}

// Mono clip holding one value throughout.
inline std::shared_ptr<Engine::AudioClip> ConstantClip(const int frames, const float value) {
    auto clip = Engine::AudioClip::Create("constant", frames, 1, 48000);
    const std::vector<float> data(static_cast<size_t>(frames), value);
    clip->SetData(data, 0);
    return clip;
}

// Left channel of interleaved stereo output.
inline std::vector<float> LeftChannel(const std::vector<float>& interleaved) {
    std::vector<float> left(interleaved.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = interleaved[i * 2];
    }
    return left;
}

// Index of the first non-zero sample, or -1.
inline long FirstSound(const std::vector<float>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// One past the last non-zero sample, or 0.
inline long EndOfSound(const std::vector<float>& samples) {
    for (size_t i = samples.size(); i > 0; --i) {
        if (samples[i - 1] != 0.0f) {
            return static_cast<long>(i);
        }
    }
    return 0;
}

}  // namespace AudioTest
