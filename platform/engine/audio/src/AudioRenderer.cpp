/*
 * Mixes many clip voices into one interleaved float buffer on an audio thread, while a main thread
 * controls them through a command queue. Render drains the queue, mixes the active voices, clamps
 * the sum and advances the sample clock. Voice state, the count of consumed commands and the clock
 * travel back through atomics. State changes carry a generation number, so State can report the
 * expected result until the audio thread has applied it. Clips are owned on the main-thread side,
 * and replaced ones are held until the commands sent before their retirement are consumed.
 */
#include "Engine/AudioRenderer.hpp"

#include "Runtime/Log.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// One whole frame in fixed point: the upper 32 bits of a position are the frame index and the
// lower 32 the fraction. Integer steps add up exactly, so long playback does not drift.
constexpr int64_t kOne = int64_t{1} << 32;
// Maps the lower 32 bits to a fraction of a frame; 2^31 becomes 0.5.
constexpr float kFractionScale = 1.0f / 4294967296.0f;
constexpr uint32_t kPausedBit = 0x100u;

// Phase and pause flag share one word, so a reader can never pair the phase of one update with the
// pause flag of another. The flag sits just above the low byte that State masks out for the phase.
uint32_t PackStatus(const AudioRenderer::VoicePhase phase, const bool paused) {
    return static_cast<uint32_t>(phase) | (paused ? kPausedBit : 0u);
}

}  // namespace

AudioRenderer::AudioRenderer(const int sampleRate) : sampleRate_(sampleRate) {
    // Slot 0 stays at 1 because SetGroupGain ignores it, so ungrouped voices are not scaled.
    groupGains_.fill(1.0f);
    groupAllocated_[0] = true;  // the "no group" slot is never handed out
    retired_.reserve(kMaxVoices);
}

// ---------------------------------------------------------------- main thread

bool AudioRenderer::IsValidVoice(const int voice) const {
    return voice >= 0 && voice < kMaxVoices && mirrors_[static_cast<size_t>(voice)].allocated;
}

void AudioRenderer::Send(const AudioCommand& command) {
    if (!queue_.Push(command)) {
        // A dropped command must not raise sentSequence_: the audio thread counts only what it
        // pops, and retired clips would then wait for a number reached too late.
        ++droppedCommands_;
        if (!overflowLogged_) {
            Runtime::Log(Runtime::LogLevel::Error,
                         "Audio command queue is full: commands are dropped until the audio device catches up");
            overflowLogged_ = true;
        }
        return;
    }
    overflowLogged_ = false;
    ++sentSequence_;
}

void AudioRenderer::SendStateChange(const int voice, AudioCommand command, const VoiceState& expected) {
    Mirror& mirror = mirrors_[static_cast<size_t>(voice)];
    command.voice = static_cast<uint16_t>(voice);
    // State answers with the expected state until the audio thread stores this same generation, so
    // a caller sees its own change at once.
    command.generation = ++mirror.generation;
    mirror.expected = expected;
    Send(command);
}

// Call this after sending the command that makes the voice let go of the clip. If 12 commands have
// been sent by then, the clip is kept until 12 have been consumed.
void AudioRenderer::Retire(std::shared_ptr<const AudioClipData> clip) {
    if (clip) {
        retired_.push_back({std::move(clip), sentSequence_});
    }
}

int AudioRenderer::AllocateVoice() {
    for (int i = 0; i < kMaxVoices; ++i) {
        Mirror& mirror = mirrors_[static_cast<size_t>(i)];
        if (!mirror.allocated) {
            mirror.allocated = true;
            AudioCommand command;
            // Clears the volume, pitch, loop and other settings the slot's previous user left on
            // the audio side.
            command.type = AudioCommand::Type::Reset;
            SendStateChange(i, command, VoiceState{});
            return i;
        }
    }
    return -1;
}

void AudioRenderer::FreeVoice(const int voice) {
    if (!IsValidVoice(voice)) {
        return;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::Stop;
    // The Stop goes out before the clip is retired, so the clip's sequence number covers it. In
    // the reverse order the clip could be released while the voice still reads it.
    SendStateChange(voice, command, VoiceState{});
    Mirror& mirror = mirrors_[static_cast<size_t>(voice)];
    Retire(std::move(mirror.clip));
    mirror.clip.reset();
    mirror.allocated = false;
}

int AudioRenderer::AllocateGroup() {
    for (int i = 1; i < kMaxGroups; ++i) {
        if (!groupAllocated_[static_cast<size_t>(i)]) {
            groupAllocated_[static_cast<size_t>(i)] = true;
            // The slot may still hold its previous owner's gain on the audio side.
            SetGroupGain(i, 1.0f);
            return i;
        }
    }
    return -1;
}

// Drops only the reservation; the gain stays in place until the slot is allocated again.
void AudioRenderer::FreeGroup(const int group) {
    if (group > 0 && group < kMaxGroups) {
        groupAllocated_[static_cast<size_t>(group)] = false;
    }
}

void AudioRenderer::Start(const int voice, std::shared_ptr<const AudioClipData> clip, const int64_t startSample,
                          const int64_t startFrame) {
    // ClampFrame needs at least one frame, since an empty clip would give it an upper bound of -1.
    if (!IsValidVoice(voice) || !clip || clip->frames <= 0) {
        return;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::Start;
    // The command carries a bare pointer; the reference kept in the mirror below is what keeps the
    // clip alive.
    command.clip = clip.get();
    command.sample = startSample;
    command.position = ClampFrame(clip.get(), startFrame);
    VoiceState expected;
    // Even an immediate start is reported as Scheduled, because only the mixing step moves a voice
    // to Playing.
    expected.phase = VoicePhase::Scheduled;
    expected.position = command.position;
    SendStateChange(voice, command, expected);
    Mirror& mirror = mirrors_[static_cast<size_t>(voice)];
    // Restarting the same clip keeps the existing reference. A different one retires the old clip,
    // after the Start that replaces it has been sent.
    if (mirror.clip != clip) {
        Retire(std::move(mirror.clip));
        mirror.clip = std::move(clip);
    }
}

// The voice stays allocated and its clip stays referenced, so it can be started again.
void AudioRenderer::Stop(const int voice) {
    if (!IsValidVoice(voice)) {
        return;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::Stop;
    SendStateChange(voice, command, VoiceState{});
}

void AudioRenderer::Pause(const int voice) {
    if (!IsValidVoice(voice)) {
        return;
    }
    // State includes changes still in the queue, so a Pause right after Start sees Scheduled
    // rather than the older Stopped.
    VoiceState expected = State(voice);
    if (expected.phase == VoicePhase::Stopped) {
        return;
    }
    expected.paused = true;
    AudioCommand command;
    command.type = AudioCommand::Type::Pause;
    SendStateChange(voice, command, expected);
}

void AudioRenderer::Resume(const int voice) {
    if (!IsValidVoice(voice)) {
        return;
    }
    VoiceState expected = State(voice);
    if (!expected.paused) {
        return;
    }
    expected.paused = false;
    AudioCommand command;
    command.type = AudioCommand::Type::Resume;
    SendStateChange(voice, command, expected);
}

void AudioRenderer::Seek(const int voice, const int64_t frame) {
    if (!IsValidVoice(voice)) {
        return;
    }
    // Phase and pause flag carry over; only the position changes.
    VoiceState expected = State(voice);
    const Mirror& mirror = mirrors_[static_cast<size_t>(voice)];
    expected.position = mirror.clip ? ClampFrame(mirror.clip.get(), frame) : 0;
    AudioCommand command;
    command.type = AudioCommand::Type::Seek;
    command.position = expected.position;
    SendStateChange(voice, command, expected);
}

// Takes effect only while the voice is still Scheduled. Like the setters below it carries no
// generation, since State does not report these values.
void AudioRenderer::SetStartSample(const int voice, const int64_t sample) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetStartSample;
        command.voice = static_cast<uint16_t>(voice);
        command.sample = sample;
        Send(command);
    }
}

// Send this after Start, which resets the end to "no end".
void AudioRenderer::SetEndSample(const int voice, const int64_t sample) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetEndSample;
        command.voice = static_cast<uint16_t>(voice);
        command.sample = sample;
        Send(command);
    }
}

// The new volume is a target that the next mixed block ramps to.
void AudioRenderer::SetVolume(const int voice, const float volume) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetVolume;
        command.voice = static_cast<uint16_t>(voice);
        command.value = volume;
        Send(command);
    }
}

// A negative pitch plays backwards, and a non-finite one is treated as 1.
void AudioRenderer::SetPitch(const int voice, const float pitch) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetPitch;
        command.voice = static_cast<uint16_t>(voice);
        command.value = pitch;
        Send(command);
    }
}

void AudioRenderer::SetLoop(const int voice, const bool loop) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetLoop;
        command.voice = static_cast<uint16_t>(voice);
        command.flag = loop;
        Send(command);
    }
}

// A muted voice keeps advancing through its clip with a target gain of 0, so unmuting picks up at
// the current place.
void AudioRenderer::SetMute(const int voice, const bool mute) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetMute;
        command.voice = static_cast<uint16_t>(voice);
        command.flag = mute;
        Send(command);
    }
}

void AudioRenderer::SetGroup(const int voice, const int group) {
    if (IsValidVoice(voice)) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetGroup;
        command.voice = static_cast<uint16_t>(voice);
        // The audio thread indexes the gain table without a check, so out-of-range groups are
        // turned into slot 0 here.
        command.index = (group > 0 && group < kMaxGroups) ? group : 0;
        Send(command);
    }
}

void AudioRenderer::SetGroupGain(const int group, const float gain) {
    if (group > 0 && group < kMaxGroups) {
        AudioCommand command;
        command.type = AudioCommand::Type::SetGroupGain;
        command.index = group;
        command.value = gain;
        Send(command);
    }
}

AudioRenderer::VoiceState AudioRenderer::State(const int voice) const {
    if (voice < 0 || voice >= kMaxVoices) {
        return {};
    }
    const Mirror& mirror = mirrors_[static_cast<size_t>(voice)];
    const Feedback& feedback = feedback_[static_cast<size_t>(voice)];
    // Until the audio thread has applied the last state change, answer what it will be.
    if (feedback.generation.load(std::memory_order_acquire) != mirror.generation) {
        return mirror.expected;
    }
    // This acquire pairs with the release in Publish, so the position read afterwards is at least
    // as new as the status.
    const uint32_t status = feedback.status.load(std::memory_order_acquire);
    VoiceState state;
    state.phase = static_cast<VoicePhase>(status & 0xFFu);
    state.paused = (status & kPausedBit) != 0;
    state.position = feedback.position.load(std::memory_order_relaxed);
    return state;
}

void AudioRenderer::CollectRetired() {
    const uint64_t consumed = consumedSequence_.load(std::memory_order_acquire);
    // Letting go here means a clip's memory is freed on the calling thread and not during mixing.
    // With 12 commands consumed, an entry tagged 12 goes and one tagged 13 stays.
    std::erase_if(retired_, [consumed](const Retired& entry) { return entry.sequence <= consumed; });
}

void AudioRenderer::WaitForSamples(const int64_t sample) const {
    for (;;) {
        // Read the counter before checking the clock: if a block finishes in between, the counter
        // no longer equals this value and the wait returns at once instead of missing the wake-up.
        // The call blocks for as long as nothing is rendered.
        const uint32_t count = renderCount_.load(std::memory_order_acquire);
        if (SamplesRendered() >= sample) {
            return;
        }
        renderCount_.wait(count, std::memory_order_acquire);
    }
}

int64_t AudioRenderer::ClampFrame(const AudioClipData* clip, const int64_t frame) {
    return std::clamp<int64_t>(frame, 0, clip->frames - 1);
}

// ---------------------------------------------------------------- audio thread

int64_t AudioRenderer::StepFor(const Voice& voice, const int sampleRate) {
    const double pitch = std::isfinite(voice.pitch) ? voice.pitch : 1.0;
    const double rate = voice.clip != nullptr ? voice.clip->frequency : sampleRate;
    // A 44100 Hz clip on a 48000 Hz output at pitch 1 advances 0.91875 frames per output sample.
    // Pitch 0 gives a step of 0, which holds the voice on one frame.
    return std::llround(pitch * rate / sampleRate * static_cast<double>(kOne));
}

void AudioRenderer::Render(float* out, const int frames) {
    // Commands are applied once per block, before mixing, so changes made during a block are heard
    // from the next one.
    ApplyCommands(clock_);
    // Voices add to the buffer, so it has to start at silence.
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& voice = voices_[static_cast<size_t>(i)];
        // A paused voice is frozen, even while Scheduled. If its start time passes meanwhile, it
        // begins at the first block after Resume.
        if (voice.phase == VoicePhase::Stopped || voice.paused) {
            continue;
        }
        MixVoice(voice, out, frames, clock_);
        Publish(i);
    }
    ClampOutput(out, frames);
    clock_ += frames;
    // The clock is stored before the counter is raised, so a woken waiter already sees the new
    // time.
    samplesRendered_.store(clock_, std::memory_order_release);
    renderCount_.fetch_add(1, std::memory_order_release);
    renderCount_.notify_all();
}

// Many loud voices can sum past full scale: the device gets [-1, 1], never a wrapped or
// non-finite sample.
void AudioRenderer::ClampOutput(float* out, const int frames) {
    const ptrdiff_t count = static_cast<ptrdiff_t>(frames) * kChannels;
    for (ptrdiff_t i = 0; i < count; ++i) {
        const float sample = out[i];
        out[i] = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    }
}

void AudioRenderer::ApplyCommands(const int64_t blockStart) {
    AudioCommand command;
    uint64_t applied = 0;
    while (queue_.Pop(command)) {
        Apply(command, blockStart);
        ++applied;
    }
    if (applied != 0) {
        // Counted only after the commands are applied: once the main thread sees this number, the
        // voices have dropped the clips those commands replaced.
        consumedSequence_.fetch_add(applied, std::memory_order_release);
    }
}

void AudioRenderer::Apply(const AudioCommand& command, const int64_t blockStart) {
    // Group commands have no voice, so they are handled before the voice lookup.
    if (command.type == AudioCommand::Type::SetGroupGain) {
        groupGains_[static_cast<size_t>(command.index)] = command.value;
        return;
    }
    Voice& voice = voices_[command.voice];
    bool stateChange = true;
    switch (command.type) {
        case AudioCommand::Type::Start:
            voice.clip = command.clip;
            voice.position = command.position * kOne;
            voice.startSample = command.sample == AudioCommand::kAsap ? blockStart : command.sample;
            voice.endSample = AudioCommand::kNoEnd;
            // The step depends on the clip's sample rate, so it is worked out again for each new
            // clip.
            voice.step = StepFor(voice, sampleRate_);
            // Backwards from the top, unless a start frame was asked for.
            if (voice.step < 0 && command.position == 0) {
                voice.position = (static_cast<int64_t>(voice.clip->frames) - 1) * kOne;
            }
            voice.phase = VoicePhase::Scheduled;
            voice.paused = false;
            break;
        case AudioCommand::Type::Stop:
            StopVoice(voice);
            break;
        case AudioCommand::Type::Reset:
            voice = Voice{};
            break;
        case AudioCommand::Type::Pause:
            // The clip may have run out after the main thread checked, and a stopped voice must
            // not become paused.
            voice.paused = voice.phase != VoicePhase::Stopped;
            break;
        case AudioCommand::Type::Resume:
            voice.paused = false;
            break;
        case AudioCommand::Type::Seek:
            voice.position = command.position * kOne;
            break;
        default:
            stateChange = false;
            break;
    }
    if (stateChange) {
        Publish(command.voice);
        // Stored last, so a reader that sees this generation also sees the state published just
        // before it.
        feedback_[command.voice].generation.store(command.generation, std::memory_order_release);
        return;
    }
    switch (command.type) {
        case AudioCommand::Type::SetStartSample:
            if (voice.phase == VoicePhase::Scheduled) {
                voice.startSample = command.sample;
            }
            break;
        case AudioCommand::Type::SetEndSample:
            voice.endSample = command.sample;
            break;
        case AudioCommand::Type::SetVolume:
            voice.volume = command.value;
            break;
        case AudioCommand::Type::SetPitch:
            voice.pitch = command.value;
            // The position is kept, so speed or direction changes from the current place.
            voice.step = StepFor(voice, sampleRate_);
            break;
        case AudioCommand::Type::SetLoop:
            voice.loop = command.flag;
            break;
        case AudioCommand::Type::SetMute:
            voice.mute = command.flag;
            break;
        case AudioCommand::Type::SetGroup:
            voice.group = command.index;
            break;
        default:
            break;
    }
}

// Leaves the clip and the settings alone. It does not publish, so the caller has to.
void AudioRenderer::StopVoice(Voice& voice) {
    voice.phase = VoicePhase::Stopped;
    voice.paused = false;
    voice.position = 0;
}

void AudioRenderer::Publish(const int index) {
    const Voice& voice = voices_[static_cast<size_t>(index)];
    Feedback& feedback = feedback_[static_cast<size_t>(index)];
    // Only whole frames are reported. The position goes first so that the release store of the
    // status covers it.
    feedback.position.store(voice.position >> 32, std::memory_order_relaxed);
    feedback.status.store(PackStatus(voice.phase, voice.paused), std::memory_order_release);
}

void AudioRenderer::MixVoice(Voice& voice, float* out, const int frames, const int64_t blockStart) {
    const int64_t blockEnd = blockStart + frames;
    const bool endsHere = voice.endSample != AudioCommand::kNoEnd && voice.endSample < blockEnd;
    // For a block from 1000 to 1512 with start 1100 and end 1300, frames 100 to 299 are mixed. An
    // end already in the past gives 0, so nothing is mixed and the voice stops below.
    const int end = endsHere ? static_cast<int>(std::max<int64_t>(0, voice.endSample - blockStart)) : frames;
    const float target = voice.mute ? 0.0f : voice.volume * groupGains_[static_cast<size_t>(voice.group)];

    int begin = 0;
    if (voice.phase == VoicePhase::Scheduled) {
        // The start lies in a later block, so the voice stays Scheduled.
        if (voice.startSample >= blockEnd) {
            if (endsHere) {
                StopVoice(voice);  // the end came before the start
            }
            return;
        }
        // A start time already past begins at the top of the block, with no clip frames skipped to
        // catch up.
        begin = static_cast<int>(std::max<int64_t>(0, voice.startSample - blockStart));
        voice.phase = VoicePhase::Playing;
        voice.gain = target;  // a fresh start takes its gain at once, with no ramp
    }
    // An empty range would make the gain ramp divide by zero.
    if (begin < end) {
        if (MixFrames(voice, out, begin, end, target)) {
            StopVoice(voice);  // the clip ran out
            return;
        }
    }
    if (endsHere) {
        StopVoice(voice);
    }
}

bool AudioRenderer::MixFrames(Voice& voice, float* out, const int begin, const int end, const float targetGain) {
    // Never null here: a voice leaves Stopped only through Start, which sets the clip.
    const AudioClipData& clip = *voice.clip;
    const float* samples = clip.samples.data();
    const int64_t frames = clip.frames;
    const int64_t length = frames * kOne;
    const int64_t step = voice.step;
    const bool loop = voice.loop;
    const bool stereo = clip.channels == 2;
    // Gain changes ramp linearly across the buffer so volume steps do not click.
    float gain = voice.gain;
    // Going from 0 to 1 over 100 frames adds 0.01 per frame.
    const float gainStep = (targetGain - gain) / static_cast<float>(end - begin);
    int64_t position = voice.position;

    bool ranOut = false;
    for (int i = begin; i < end; ++i) {
        const int64_t frame = position >> 32;
        const float fraction = static_cast<float>(position & (kOne - 1)) * kFractionScale;
        // The last frame blends into frame 0 when looping, which keeps the seam smooth; otherwise
        // it blends with itself, so nothing past the end is read.
        const int64_t next = frame + 1 < frames ? frame + 1 : (loop ? 0 : frame);
        float* const o = out + static_cast<ptrdiff_t>(i) * kChannels;
        if (stereo) {
            const float l0 = samples[frame * 2];
            const float r0 = samples[frame * 2 + 1];
            // Linear interpolation: samples 0.2 and 0.6 at fraction 0.5 give 0.4 before gain.
            o[0] += (l0 + (samples[next * 2] - l0) * fraction) * gain;
            o[1] += (r0 + (samples[next * 2 + 1] - r0) * fraction) * gain;
        } else {
            const float s0 = samples[frame];
            const float s = (s0 + (samples[next] - s0) * fraction) * gain;
            o[0] += s;
            o[1] += s;
        }
        gain += gainStep;
        position += step;
        // The second test catches backwards playback passing the first frame.
        if (position >= length || position < 0) {
            if (!loop) {
                ranOut = true;
                break;
            }
            // The remainder also handles a step longer than the whole clip. It keeps the sign, so
            // in a 100-frame clip position -3 stays -3 and adding the length gives 97.
            position %= length;
            if (position < 0) {
                position += length;
            }
        }
    }
    // Set exactly, so rounding in the ramp does not carry into the next block.
    voice.gain = targetGain;
    voice.position = position;
    return ranOut;
}

}  // namespace Engine
