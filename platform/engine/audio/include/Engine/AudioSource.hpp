#pragma once
// A component that plays one clip at a time through a voice of the mix: at once (Play)
// or at a sample-exact time on the audio clock (PlayScheduled), optionally ending at one
// (SetScheduledEndTime). Properties may be set at any time and reach the mix with the
// next buffer. A source that is scheduled but not yet audible counts as playing.
#include "Engine/AudioClip.hpp"
#include "Engine/AudioMixer.hpp"
#include "Engine/Behaviour.hpp"

#include <cstdint>
#include <memory>

namespace Engine {

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback rate: 2 plays twice as fast (an octave up), negative plays backwards.
    // Non-finite values are ignored.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Off by default; when on, the source plays its clip whenever it is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Playing or scheduled, and not paused.
    bool isPlaying() const;
    // Playback position in seconds / in samples of the clip. While stopped, setting it
    // chooses where the next play starts; while playing, it seeks.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // Starts the clip with the next buffer.
    void Play();
    // Starts the clip exactly at dspTime on the audio clock (AudioSettings::dspTime);
    // a time already past starts it with the next buffer.
    void PlayScheduled(double dspTime);
    // Moves the start of a source scheduled but not yet started.
    void SetScheduledStartTime(double dspTime);
    // Stops the playing or scheduled clip exactly at dspTime.
    void SetScheduledEndTime(double dspTime);
    void Stop();
    void Pause();
    void UnPause();

    Component* CloneTo(GameObject& target) const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The voice of the current audio epoch, allocated and configured on first need; -1 when none is free.
    int Voice() const;
    // The voice only when it already exists in this epoch, else -1.
    int ExistingVoice() const;
    void ReleaseVoice();
    void StartAt(int64_t startSample);
    static int64_t ToSample(double dspTime);

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    int64_t startFrame_ = 0;  // where the next play starts
    mutable int voice_ = -1;
    mutable uint32_t voiceEpoch_ = 0;
};

}  // namespace Engine
