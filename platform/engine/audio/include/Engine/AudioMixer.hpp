#pragma once
// A mixer asset: a tree of groups under "Master", each with a volume in decibels, and
// named parameters exposed to code (e.g. "MusicVolume" → the Music group's volume).
// A source sends to a group; what it plays is scaled by the gains of the group and of
// every group above it.
#include "Engine/Object.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixer;

class AudioMixerGroup final : public Object {
public:
    struct Key {
    private:
        friend class AudioMixer;
        Key() = default;
    };
    AudioMixerGroup(Key, std::string name, std::weak_ptr<AudioMixer> mixer, std::weak_ptr<AudioMixerGroup> parent);
    ~AudioMixerGroup() override;

    // The mixer this group belongs to (empty once the mixer is gone).
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    std::shared_ptr<AudioMixerGroup> parent() const { return parent_.lock(); }
    // "Master/Music/…": the names from the master group down to this one.
    const std::string& path() const { return path_; }
    // The group's own volume in decibels (0 by default).
    float volume() const { return volumeDb_; }

    // The renderer's slot for this group, registered (again after an audio reset) on demand.
    int Slot();

private:
    friend class AudioMixer;
    void SetEffectiveGain(float gain);

    std::weak_ptr<AudioMixer> mixer_;
    std::weak_ptr<AudioMixerGroup> parent_;
    std::string path_;
    float volumeDb_ = 0.0f;
    float effectiveGain_ = 1.0f;
    int slot_ = 0;
    uint32_t slotEpoch_ = 0;
};

class AudioMixer final : public Object, public std::enable_shared_from_this<AudioMixer> {
public:
    // A mixer with its master group named "Master".
    static std::shared_ptr<AudioMixer> Create(std::string name);

    // The range of an exposed volume: below silence (-120 dB is the volume controls'
    // silence) at the bottom, a modest boost at the top.
    static constexpr float kMinVolumeDb = -144.0f;
    static constexpr float kMaxVolumeDb = 20.0f;

    const std::shared_ptr<AudioMixerGroup>& masterGroup() const { return groups_.front(); }
    // Adds a group under parent (a group of this mixer). Throws Runtime::ArgumentException
    // for a parent of another mixer or an empty name or one containing '/'.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent);
    // Exposes group's volume under parameter. Throws Runtime::ArgumentException when the
    // name is taken or the group is not of this mixer.
    void ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group);

    // Sets an exposed parameter (decibels), held to kMinVolumeDb..kMaxVolumeDb (logged
    // when it is changed); false when no parameter has that name or the value is not a
    // finite number.
    bool SetFloat(std::string_view name, float value);
    // Reads an exposed parameter; false (value untouched) when there is none by that name.
    bool GetFloat(std::string_view name, float& value) const;

    // Groups whose path contains subPath as whole names ("Music", "Master/Music"), so a
    // named group comes with the groups beneath it; master first, then depth first in
    // the order groups were added. An empty subPath matches every group.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    struct Key {
    private:
        friend class AudioMixer;
        Key() = default;
    };
    AudioMixer(Key, std::string name);

private:
    struct Parameter {
        std::string name;
        std::weak_ptr<AudioMixerGroup> group;
    };

    bool Owns(const std::shared_ptr<AudioMixerGroup>& group) const;
    void CollectDepthFirst(const AudioMixerGroup* parent, std::vector<std::shared_ptr<AudioMixerGroup>>& out) const;
    void ApplyGains();

    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;  // in the order added; the master first
    std::vector<Parameter> parameters_;
};

}  // namespace Engine
