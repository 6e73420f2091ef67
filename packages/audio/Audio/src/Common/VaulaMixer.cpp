/*
 * Finds three mixer groups by exact name and keeps them in static members shared by all callers.
 * The getters go through EnsureInitialized, so the search runs on first use rather than at
 * startup. It needs mixer to be set beforehand: without one a getter returns null, and the next
 * call tries again.
 */
#include "Vaula/Common/VaulaMixer.hpp"

#include <string_view>

namespace Vaula::Common {

std::shared_ptr<Engine::AudioMixer> VaulaMixer::mixer;
std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::m_SoloMixerGroup;
std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::m_MuteMixerGroup;
std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::m_MasterMixerGroup;
bool VaulaMixer::_initialized = false;

// Passes over matches whose name is not exactly equal, and returns null when none is left.
std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::FindGroupNamed(const Engine::AudioMixer& mixer,
                                                                     const std::string_view name) {
    for (const auto& group : mixer.FindMatchingGroups(name)) {
        if (group->name() == name) {
            return group;
        }
    }
    return nullptr;
}

void VaulaMixer::InitVaulaMixer() {
    if (!mixer) {
        return;
    }
    m_MuteMixerGroup = FindGroupNamed(*mixer, "Mute");
    m_SoloMixerGroup = FindGroupNamed(*mixer, "Solo");
    m_MasterMixerGroup = FindGroupNamed(*mixer, "Master");
    // Set even when a group was not found, so that null is kept and not searched for again until
    // ResetForTests clears the flag.
    _initialized = true;
}

void VaulaMixer::EnsureInitialized() {
    if (!_initialized) {
        InitVaulaMixer();
    }
}

std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::GetMuteMixerGroup() {
    EnsureInitialized();
    return m_MuteMixerGroup;
}

std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::GetSoloMixerGroup() {
    EnsureInitialized();
    return m_SoloMixerGroup;
}

std::shared_ptr<Engine::AudioMixerGroup> VaulaMixer::GetMasterMixerGroup() {
    EnsureInitialized();
    return m_MasterMixerGroup;
}

void VaulaMixer::ResetForTests() {
    mixer.reset();
    m_SoloMixerGroup.reset();
    m_MuteMixerGroup.reset();
    m_MasterMixerGroup.reset();
    _initialized = false;
}

}  // namespace Vaula::Common
