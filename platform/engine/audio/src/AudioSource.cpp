/*
 * Plays one clip through a renderer voice and keeps its own copy of each setting, so values can be
 * set before a voice exists. StartAt claims a voice on the first start through Voice, which hands
 * the stored settings over; from then on the setters write to both places. A voice is known by its
 * index together with the epoch it was taken in, and ExistingVoice checks both before the other
 * methods touch the renderer. Stopping keeps the voice for the next start, while destruction frees
 * it.
 */
#include "Engine/AudioSource.hpp"

#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

AudioRenderer& Mix() { return AudioSystem::Instance().Renderer(); }

}  // namespace

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

// The voice and the start position are not copied, so the copy claims a voice of its own when it
// first starts. SetEnabled comes last: an OnEnable that follows from it reads clip_ and
// playOnAwake_, which must already be in place.
Component* AudioSource::CloneTo(GameObject& target) const {
    AudioSource& copy = target.AddComponent<AudioSource>();
    copy.clip_ = clip_;
    copy.group_ = group_;
    copy.volume_ = volume_;
    copy.pitch_ = pitch_;
    copy.loop_ = loop_;
    copy.mute_ = mute_;
    copy.playOnAwake_ = playOnAwake_;
    copy.SetEnabled(enabled());
    return &copy;
}

// Looks up the voice without claiming one. An index from an earlier epoch belongs to a renderer
// that AudioSystem::Reset has replaced: voice 3 taken in epoch 0 reads as -1 in epoch 1, so the
// source cannot disturb whoever holds voice 3 there.
int AudioSource::ExistingVoice() const {
    return voiceEpoch_ == AudioSystem::Instance().Epoch() ? voice_ : -1;
}

int AudioSource::Voice() const {
    AudioSystem& audio = AudioSystem::Instance();
    if (voiceEpoch_ == audio.Epoch() && voice_ >= 0) {
        return voice_;
    }
    AudioRenderer& mix = audio.Renderer();
    voice_ = mix.AllocateVoice();
    voiceEpoch_ = audio.Epoch();
    // voice_ stays negative after a failed allocation, so the next start tries again even within
    // the same epoch.
    if (voice_ < 0) {
        Debug::LogWarning(fmt::format("No free audio voice for the source on '{}'", name()), this);
        return -1;
    }
    // The setters skip the renderer while there is no voice, so a newly claimed one needs every
    // stored setting here.
    mix.SetVolume(voice_, volume_);
    mix.SetPitch(voice_, pitch_);
    mix.SetLoop(voice_, loop_);
    mix.SetMute(voice_, mute_);
    mix.SetGroup(voice_, group_ ? group_->Slot() : 0);
    return voice_;
}

void AudioSource::ReleaseVoice() {
    const int voice = ExistingVoice();
    if (voice >= 0) {
        Mix().FreeVoice(voice);
    }
    // Clearing the index lets OnDestroy and the destructor both release without freeing the voice
    // twice.
    voice_ = -1;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) {
        return;
    }
    // Stopping also clears startFrame_, so an offset chosen for the old clip does not carry over
    // to the new one. Setting the same clip again returns earlier and leaves playback running.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(const float volume) {
    // NaN would pass through std::clamp unchanged, so it keeps the previous volume instead.
    volume_ = std::isnan(volume) ? volume_ : std::clamp(volume, 0.0f, 1.0f);
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetVolume(voice, volume_);
    }
}

void AudioSource::SetPitch(const float pitch) {
    if (!std::isfinite(pitch)) {
        return;
    }
    pitch_ = pitch;
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetPitch(voice, pitch_);
    }
}

void AudioSource::SetLoop(const bool loop) {
    loop_ = loop;
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetLoop(voice, loop_);
    }
}

void AudioSource::SetMute(const bool mute) {
    mute_ = mute;
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetMute(voice, mute_);
    }
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetGroup(voice, group_ ? group_->Slot() : 0);
    }
}

bool AudioSource::isPlaying() const {
    const int voice = ExistingVoice();
    if (voice < 0) {
        return false;
    }
    const AudioRenderer::VoiceState state = Mix().State(voice);
    // Any phase but Stopped counts as playing, unless the voice is paused.
    return state.phase != AudioRenderer::VoicePhase::Stopped && !state.paused;
}

int AudioSource::timeSamples() const {
    const int voice = ExistingVoice();
    if (voice >= 0) {
        const AudioRenderer::VoiceState state = Mix().State(voice);
        if (state.phase != AudioRenderer::VoicePhase::Stopped) {
            return static_cast<int>(state.position);
        }
    }
    return static_cast<int>(startFrame_);
}

void AudioSource::SetTimeSamples(const int samples) {
    // With a clip of 1000 samples, 5000 becomes 999 and -5 becomes 0. Without a clip, or with an
    // empty one, the frame is 0.
    const int64_t last = clip_ ? clip_->samples() - 1 : 0;
    const int64_t frame = std::clamp<int64_t>(samples, 0, std::max<int64_t>(last, 0));
    const int voice = ExistingVoice();
    // A running voice seeks at once; otherwise the frame waits in startFrame_ for the next start.
    if (voice >= 0 && Mix().State(voice).phase != AudioRenderer::VoicePhase::Stopped) {
        Mix().Seek(voice, frame);
        return;
    }
    startFrame_ = frame;
}

float AudioSource::time() const {
    if (!clip_) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(timeSamples()) / clip_->frequency());
}

void AudioSource::SetTime(const float seconds) {
    if (clip_ && std::isfinite(seconds)) {
        SetTimeSamples(static_cast<int>(std::llround(static_cast<double>(seconds) * clip_->frequency())));
    }
}

int64_t AudioSource::ToSample(const double dspTime) {
    // At 48000 Hz, 2.5 seconds becomes sample 120000.
    return std::llround(dspTime * AudioSettings::outputSampleRate());
}

void AudioSource::StartAt(const int64_t startSample) {
    if (!clip_) {
        Debug::LogWarning(fmt::format("The audio source on '{}' has no clip to play", name()), this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(fmt::format("Can not play a disabled audio source on '{}'", name()), this);
        return;
    }
    const int voice = Voice();
    if (voice < 0) {
        return;
    }
    Mix().Start(voice, clip_->Data(), startSample, startFrame_);
    // The offset serves one start only, so the next Play begins at the first frame unless a new
    // position is set.
    startFrame_ = 0;
}

void AudioSource::Play() { StartAt(AudioCommand::kAsap); }

void AudioSource::PlayScheduled(const double dspTime) {
    // A time in the past starts at once, as a late schedule would.
    StartAt(std::max<int64_t>(ToSample(dspTime), 0));
}

// Acts only on a voice already claimed. Before the first successful start the time is dropped, not
// remembered.
void AudioSource::SetScheduledStartTime(const double dspTime) {
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetStartSample(voice, std::max<int64_t>(ToSample(dspTime), 0));
    }
}

void AudioSource::SetScheduledEndTime(const double dspTime) {
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().SetEndSample(voice, std::max<int64_t>(ToSample(dspTime), 0));
    }
}

void AudioSource::Stop() {
    startFrame_ = 0;
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().Stop(voice);
    }
}

void AudioSource::Pause() {
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().Pause(voice);
    }
}

void AudioSource::UnPause() {
    if (const int voice = ExistingVoice(); voice >= 0) {
        Mix().Resume(voice);
    }
}

}  // namespace Engine
