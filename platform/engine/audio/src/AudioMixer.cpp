/*
 * Keeps a mixer's groups in one flat list and turns their decibel volumes into linear gains for
 * the renderer. A volume set by parameter name reaches its group, then a pass over the list
 * multiplies each group's gain by its parent's, and changed gains go to the renderer. A group
 * takes a renderer slot only when Slot() is called, so gains set earlier are stored and sent at
 * that point. Slots count only within the AudioSystem epoch they were taken in.
 */
#include "Engine/AudioMixer.hpp"

#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"

#include "Runtime/Exceptions.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// The returned views point into the path's characters, so those must outlive the result. "a/b"
// gives "a" and "b"; the loop also runs at path.size(), so "a/" gives "a" and an empty name.
std::vector<std::string_view> SplitPath(const std::string_view path) {
    std::vector<std::string_view> names;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = std::min(path.find('/', at), path.size());
        names.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return names;
}

// True when the names of `part` appear one after another somewhere in `whole`.
bool ContainsRun(const std::vector<std::string_view>& whole, const std::vector<std::string_view>& part) {
    if (part.size() > whole.size()) {
        return false;
    }
    // Whole names are compared: {Music, Drums} is found in {Master, Music, Drums} at first = 1,
    // while {Mus} is not found at all.
    for (size_t first = 0; first + part.size() <= whole.size(); ++first) {
        if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<ptrdiff_t>(first))) {
            return true;
        }
    }
    return false;
}

// 0 dB gives a gain of 1, -20 dB gives 0.1 and +20 dB gives 10.
float DecibelsToGain(const float decibels) { return std::pow(10.0f, decibels / 20.0f); }

}  // namespace

// ---------------------------------------------------------------- AudioMixerGroup

AudioMixerGroup::AudioMixerGroup(Key, std::string name, std::weak_ptr<AudioMixer> mixer,
                                 std::weak_ptr<AudioMixerGroup> parent)
    : Object(name), mixer_(std::move(mixer)), parent_(std::move(parent)) {
    // The path is built here once from the parent's path, so "Music" under "Master" becomes
    // "Master/Music".
    const auto above = parent_.lock();
    path_ = above ? above->path() + "/" + name : name;
}

AudioMixerGroup::~AudioMixerGroup() {
    AudioSystem& audio = AudioSystem::Instance();
    // A slot number from another epoch may now belong to a different group, so it must not be
    // freed. Slot 0 is shared and never owned.
    if (slot_ > 0 && slotEpoch_ == audio.Epoch()) {
        audio.Renderer().FreeGroup(slot_);
    }
}

int AudioMixerGroup::Slot() {
    AudioSystem& audio = AudioSystem::Instance();
    if (slotEpoch_ != audio.Epoch()) {
        // Recorded before the outcome is known, so a failed allocation warns once and is not tried
        // again until the epoch changes.
        slotEpoch_ = audio.Epoch();
        slot_ = audio.Renderer().AllocateGroup();
        if (slot_ < 0) {
            Debug::LogWarning(fmt::format("Too many audio mixer groups; '{}' plays at full gain", path_));
            slot_ = 0;
        } else {
            // AllocateGroup leaves the slot at gain 1, so the gain stored so far has to be sent
            // after it.
            audio.Renderer().SetGroupGain(slot_, effectiveGain_);
        }
    }
    return slot_;
}

void AudioMixerGroup::SetEffectiveGain(const float gain) {
    // ApplyGains visits every group, and this keeps unchanged ones from filling the command queue.
    if (gain == effectiveGain_) {
        return;
    }
    effectiveGain_ = gain;
    const AudioSystem& audio = AudioSystem::Instance();
    if (slot_ > 0 && slotEpoch_ == audio.Epoch()) {
        AudioSystem::Instance().Renderer().SetGroupGain(slot_, gain);
    }
}

// ---------------------------------------------------------------- AudioMixer

AudioMixer::AudioMixer(Key, std::string name) : Object(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto mixer = std::make_shared<AudioMixer>(Key{}, std::move(name));
    // The group needs a weak pointer to its mixer, which exists only once the mixer is held by a
    // shared_ptr, so this cannot move into the constructor.
    mixer->groups_.push_back(std::make_shared<AudioMixerGroup>(AudioMixerGroup::Key{}, "Master", mixer,
                                                               std::weak_ptr<AudioMixerGroup>{}));
    return mixer;
}

// Compares identity, not name, and is false for null. AddGroup therefore refuses a null parent,
// which leaves Master as the only root.
bool AudioMixer::Owns(const std::shared_ptr<AudioMixerGroup>& group) const {
    return group && std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    // A slash inside a name would be split into two names when paths are searched.
    if (name.empty() || name.find('/') != std::string::npos) {
        throw Runtime::ArgumentException("A mixer group name must be non-empty and contain no '/'", "name");
    }
    if (!Owns(parent)) {
        throw Runtime::ArgumentException("The parent group does not belong to this mixer", "parent");
    }
    auto group = std::make_shared<AudioMixerGroup>(AudioMixerGroup::Key{}, std::move(name), weak_from_this(), parent);
    group->effectiveGain_ = parent->effectiveGain_;
    // Appending after the parent is what keeps parents ahead of children, the order ApplyGains
    // depends on.
    groups_.push_back(group);
    return group;
}

void AudioMixer::ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!Owns(group)) {
        throw Runtime::ArgumentException("The group does not belong to this mixer", "group");
    }
    // Lookups stop at the first match, so a second parameter of the same name could never be
    // reached.
    const bool taken = std::any_of(parameters_.begin(), parameters_.end(),
                                   [&parameter](const Parameter& p) { return p.name == parameter; });
    if (parameter.empty() || taken) {
        throw Runtime::ArgumentException(fmt::format("Mixer parameter '{}' is empty or already exposed", parameter),
                                         "parameter");
    }
    parameters_.push_back({std::move(parameter), group});
}

bool AudioMixer::SetFloat(const std::string_view name, const float value) {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            const auto group = parameter.group.lock();
            // NaN would pass through the clamp and spread to the gains of all descendants.
            if (!group || !std::isfinite(value)) {
                return false;
            }
            // A stored or typed-in volume far outside the usual range would mute nothing
            // or give a near-infinite gain: it is held to the range and the change logged.
            const float held = std::clamp(value, kMinVolumeDb, kMaxVolumeDb);
            if (held != value) {
                Debug::LogWarning(fmt::format("Mixer parameter '{}': {} dB is outside {}..{} dB; using {} dB.", name,
                                              value, kMinVolumeDb, kMaxVolumeDb, held));
            }
            group->volumeDb_ = held;
            ApplyGains();
            return true;
        }
    }
    return false;
}

// On failure the output value is left untouched. On success it is the volume after clamping, which
// can differ from what SetFloat was given.
bool AudioMixer::GetFloat(const std::string_view name, float& value) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            const auto group = parameter.group.lock();
            if (!group) {
                return false;
            }
            value = group->volumeDb_;
            return true;
        }
    }
    return false;
}

// With Master and a child both at -20 dB, Master gets 0.1 and the child 0.1 * 0.1 = 0.01.
void AudioMixer::ApplyGains() {
    // Parents are added before their children, so one pass in order sees each parent first.
    for (const auto& group : groups_) {
        const auto parent = group->parent();
        const float above = parent ? parent->effectiveGain_ : 1.0f;
        group->SetEffectiveGain(above * DecibelsToGain(group->volumeDb_));
    }
}

// Siblings keep the order they were added in, each followed by its descendants. Adding Master,
// Music, Sfx, then Drums under Music yields Master, Music, Drums, Sfx.
void AudioMixer::CollectDepthFirst(const AudioMixerGroup* parent,
                                   std::vector<std::shared_ptr<AudioMixerGroup>>& out) const {
    for (const auto& group : groups_) {
        if (group->parent().get() == parent) {
            out.push_back(group);
            CollectDepthFirst(group.get(), out);
        }
    }
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> ordered;
    CollectDepthFirst(nullptr, ordered);
    // Has to come before the split, which turns an empty path into one empty name that matches no
    // group.
    if (subPath.empty()) {
        return ordered;
    }
    const std::vector<std::string_view> wanted = SplitPath(subPath);
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : ordered) {
        // The run may sit anywhere in the path, so "Master/Music" also returns the groups below
        // Music.
        if (ContainsRun(SplitPath(group->path()), wanted)) {
            found.push_back(group);
        }
    }
    return found;
}

}  // namespace Engine
