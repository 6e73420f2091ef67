#pragma once
// What a container answers when asked to play: which clip, when, how loud and how fast.
#include "Engine/AudioMixer.hpp"

#include <memory>
#include <optional>
#include <string>

namespace Vaula::Common {

using MixerGroupPtr = std::shared_ptr<Engine::AudioMixerGroup>;

struct PlayParams {
    PlayParams(const float volume, const float pitch, MixerGroupPtr mixerGroup)
        : mixedVolume(volume), mixedPitch(pitch), finalMixerGroup(std::move(mixerGroup)) {}

    float mixedVolume = 0.0f;
    float mixedPitch = 0.0f;
    MixerGroupPtr finalMixerGroup;
};

// The default-made handle is the empty one: nothing is to be played.
struct PlayHandle {
    PlayHandle() = default;
    PlayHandle(const double scheduledStart, const bool moreToPlay, std::optional<std::string> name, const float volume,
               const float pitch, MixerGroupPtr mixerGroup, const float start, const bool random)
        : scheduledStartTime(scheduledStart),
          startTime(start),
          hasMoreToPlay(moreToPlay),
          clipName(std::move(name)),
          mixedVolume(volume),
          mixedPitch(pitch),
          finalMixerGroup(std::move(mixerGroup)),
          randomStart(random) {}

    // "Start Time: {0}, Has More To Play: {1}".
    std::string ToString() const;

    double scheduledStartTime = 0.0;  // audio-clock seconds
    float startTime = 0.0f;           // seconds into the clip
    bool hasMoreToPlay = false;
    std::optional<std::string> clipName;
    float mixedVolume = 0.0f;
    float mixedPitch = 0.0f;
    MixerGroupPtr finalMixerGroup;
    bool randomStart = false;
};

}  // namespace Vaula::Common
