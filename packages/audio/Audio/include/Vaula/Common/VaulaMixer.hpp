#pragma once
// The library mixer's mute, solo and master groups, looked up by name on first use.
#include "Engine/AudioMixer.hpp"

#include <memory>
#include <string_view>

namespace Vaula::Common {

class VaulaMixer {
public:
    // The library's mixer; the groups are looked up in it.
    static std::shared_ptr<Engine::AudioMixer> mixer;

    // Stores the first group named "Mute", "Solo" and "Master". Without a mixer nothing is
    // found and the lookup is tried again on the next request.
    static void InitVaulaMixer();
    // The group, or nullptr when there is no mixer or it has no group of that name.
    static std::shared_ptr<Engine::AudioMixerGroup> GetMuteMixerGroup();
    static std::shared_ptr<Engine::AudioMixerGroup> GetSoloMixerGroup();
    static std::shared_ptr<Engine::AudioMixerGroup> GetMasterMixerGroup();

    // The first group of mixer named exactly name (a path match also finds the groups
    // beneath it), or nullptr.
    static std::shared_ptr<Engine::AudioMixerGroup> FindGroupNamed(const Engine::AudioMixer& mixer,
                                                                   std::string_view name);

    // Forgets the mixer and the groups (tests).
    static void ResetForTests();

private:
    static void EnsureInitialized();

    static std::shared_ptr<Engine::AudioMixerGroup> m_SoloMixerGroup;
    static std::shared_ptr<Engine::AudioMixerGroup> m_MuteMixerGroup;
    static std::shared_ptr<Engine::AudioMixerGroup> m_MasterMixerGroup;
    static bool _initialized;
};

}  // namespace Vaula::Common
