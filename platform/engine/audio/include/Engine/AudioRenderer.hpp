#pragma once
// The real-time mix. The main thread sends commands (start at a sample, stop, volume …)
// through a lock-free ring; Render, called by the device (SDL's callback or the null
// device), applies them at the start of each buffer and mixes every voice into it.
// Render never allocates, locks or logs: voices and group gains are fixed arrays, and
// clip blocks stay alive on the main thread until the audio thread has let go of them.
#include "Engine/AudioClipData.hpp"
#include "Engine/AudioCommandQueue.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class AudioRenderer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;  // output is interleaved stereo
    static constexpr int kMaxVoices = 256;
    static constexpr int kMaxGroups = 64;  // slot 0 is "no group" (gain 1)

    enum class VoicePhase : uint8_t { Stopped, Scheduled, Playing };

    struct VoiceState {
        VoicePhase phase = VoicePhase::Stopped;
        bool paused = false;
        int64_t position = 0;  // frame of the clip
    };

    explicit AudioRenderer(int sampleRate = kSampleRate);
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    // ---- main thread ----
    int sampleRate() const { return sampleRate_; }
    // Frames rendered so far: the audio clock.
    int64_t SamplesRendered() const { return samplesRendered_.load(std::memory_order_acquire); }
    double DspTime() const { return static_cast<double>(SamplesRendered()) / sampleRate_; }

    // A free voice slot with default parameters (volume 1, pitch 1, no loop, no group), or -1.
    int AllocateVoice();
    void FreeVoice(int voice);
    // A free group slot at gain 1, or -1.
    int AllocateGroup();
    void FreeGroup(int group);

    // Starts clip at output sample startSample (AudioCommand::kAsap: the next buffer) from
    // clip frame startFrame. Any scheduled end is cleared.
    void Start(int voice, std::shared_ptr<const AudioClipData> clip, int64_t startSample, int64_t startFrame);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    void Seek(int voice, int64_t frame);
    // Moves the start of a voice that has not begun yet.
    void SetStartSample(int voice, int64_t sample);
    // The voice stops at this output sample (AudioCommand::kNoEnd: never).
    void SetEndSample(int voice, int64_t sample);
    void SetVolume(int voice, float volume);
    void SetPitch(int voice, float pitch);
    void SetLoop(int voice, bool loop);
    void SetMute(int voice, bool mute);
    void SetGroup(int voice, int group);
    void SetGroupGain(int group, float gain);

    // What the voice is doing, as of the last command sent to it.
    VoiceState State(int voice) const;
    // Releases clip blocks that no voice can still be reading.
    void CollectRetired();
    size_t RetiredCount() const { return retired_.size(); }
    // Commands dropped because the ring was full (each drop is logged once per burst).
    uint64_t DroppedCommands() const { return droppedCommands_; }
    // Blocks a thread other than the renderer's until the clock reaches sample.
    void WaitForSamples(int64_t sample) const;

    // ---- audio thread ----
    // Mixes frames of interleaved stereo into out (overwriting it).
    void Render(float* out, int frames);

private:
    struct Voice {
        const AudioClipData* clip = nullptr;
        int64_t position = 0;  // 32.32 fixed-point clip frame
        int64_t step = int64_t{1} << 32;
        int64_t startSample = 0;
        int64_t endSample = AudioCommand::kNoEnd;
        float volume = 1.0f;
        float pitch = 1.0f;
        float gain = 0.0f;  // gain applied at the end of the last buffer
        int32_t group = 0;
        VoicePhase phase = VoicePhase::Stopped;
        bool paused = false;
        bool loop = false;
        bool mute = false;
    };

    // Written by the audio thread, read by the main thread.
    struct Feedback {
        std::atomic<uint32_t> generation{0};
        std::atomic<uint32_t> status{0};
        std::atomic<int64_t> position{0};
    };

    // The main thread's view of a voice slot.
    struct Mirror {
        bool allocated = false;
        uint32_t generation = 0;
        VoiceState expected;
        std::shared_ptr<const AudioClipData> clip;
    };

    struct Retired {
        std::shared_ptr<const AudioClipData> clip;
        uint64_t sequence = 0;
    };

    void Send(const AudioCommand& command);
    void SendStateChange(int voice, AudioCommand command, const VoiceState& expected);
    void Retire(std::shared_ptr<const AudioClipData> clip);
    bool IsValidVoice(int voice) const;

    void ApplyCommands(int64_t blockStart);
    void Apply(const AudioCommand& command, int64_t blockStart);
    void MixVoice(Voice& voice, float* out, int frames, int64_t blockStart);
    // Mixes frames [begin, end); true when a clip that does not loop ran out.
    bool MixFrames(Voice& voice, float* out, int begin, int end, float targetGain);
    void StopVoice(Voice& voice);
    void Publish(int index);
    static int64_t StepFor(const Voice& voice, int sampleRate);
    static void ClampOutput(float* out, int frames);
    static int64_t ClampFrame(const AudioClipData* clip, int64_t frame);

    const int sampleRate_;
    AudioCommandQueue queue_;

    // Audio thread state.
    std::array<Voice, kMaxVoices> voices_{};
    std::array<float, kMaxGroups> groupGains_{};
    int64_t clock_ = 0;

    // Shared.
    std::array<Feedback, kMaxVoices> feedback_{};
    std::atomic<int64_t> samplesRendered_{0};
    std::atomic<uint64_t> consumedSequence_{0};
    std::atomic<uint32_t> renderCount_{0};

    // Main thread state.
    std::array<Mirror, kMaxVoices> mirrors_{};
    std::array<bool, kMaxGroups> groupAllocated_{};
    std::vector<Retired> retired_;
    uint64_t sentSequence_ = 0;
    uint64_t droppedCommands_ = 0;
    bool overflowLogged_ = false;
};

}  // namespace Engine
