// Cost of mixing one 512-frame stereo buffer, as SDL's callback would ask for it.
#include "Engine/AudioClip.hpp"
#include "Engine/AudioRenderer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times the mixer alone, with no audio device: each run starts a set of looping sine clips in one
// gain group, then renders the same size of buffer over and over. At 48000 Hz a buffer lasts 512 /
// 48000 = 10.7 ms, the time a real callback would have.
constexpr int kBufferFrames = 512;

std::shared_ptr<Engine::AudioClip> Tone(const int frames, const int channels, const float hz) {
    auto clip = Engine::AudioClip::Create("tone", frames, channels, 48000);
    std::vector<float> data(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < data.size(); ++i) {
        // Samples are interleaved, so dividing by the channel count gives the frame: in stereo,
        // samples 6 and 7 are both frame 3 and get the same value.
        data[i] = 0.1f * std::sin(static_cast<float>(i / static_cast<size_t>(channels)) * hz * 6.2831853f / 48000.0f);
    }
    clip->SetData(data, 0);
    return clip;
}

// voices looping clips; pitchVaries gives each voice its own rate (interpolating).
void Mix(benchmark::State& state, const bool pitchVaries, const int channels) {
    const int voices = static_cast<int>(state.range(0));
    Engine::AudioRenderer mix;
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    const int group = mix.AllocateGroup();
    mix.SetGroupGain(group, 0.5f);
    for (int i = 0; i < voices; ++i) {
        // Each clip is 311 frames longer than the last, so at equal pitch the voices don't all
        // wrap in the same buffer.
        clips.push_back(Tone(48000 + i * 311, channels, 220.0f + 20.0f * static_cast<float>(i)));
        const int voice = mix.AllocateVoice();
        // Without looping, a 48000-frame clip at pitch 1 would run out after 94 buffers and later
        // iterations would mix fewer voices.
        mix.SetLoop(voice, true);
        mix.SetGroup(voice, group);
        mix.SetVolume(voice, 0.8f);
        if (pitchVaries) {
            // Rates run from 0.75 to 1.68 for 32 voices and step over 1 (0.99, then 1.02), so no
            // voice plays at the plain rate.
            mix.SetPitch(voice, 0.75f + 0.03f * static_cast<float>(i));
        }
        mix.Start(voice, clips.back()->Data(), 0, 0);
    }
    std::vector<float> out(kBufferFrames * Engine::AudioRenderer::kChannels);
    for (auto _ : state) {
        mix.Render(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = voices;
    // Output frames mixed per second of CPU; real time needs 48000.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(kBufferFrames), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MixBuffer_MonoPitch1(benchmark::State& state) { Mix(state, false, 1); }
void BM_MixBuffer_MonoPitchVaried(benchmark::State& state) { Mix(state, true, 1); }
void BM_MixBuffer_StereoPitchVaried(benchmark::State& state) { Mix(state, true, 2); }

// The 32-voice run is the one to compare with the two below; 1 and 128 show how cost grows with
// voices.
BENCHMARK(BM_MixBuffer_MonoPitch1)->Arg(1)->Arg(32)->Arg(128);
BENCHMARK(BM_MixBuffer_MonoPitchVaried)->Arg(32);
BENCHMARK(BM_MixBuffer_StereoPitchVaried)->Arg(32);

}  // namespace
