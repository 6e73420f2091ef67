#pragma once
// A leaf of the tree: plays one clip, found by name among the loaded sound packs.
#include "Vaula/Common/Containers/PlayableContainer.hpp"

#include <optional>

namespace Vaula::Common {

class ClipPlayableContainer : public PlayableContainer {
public:
    explicit ClipPlayableContainer(std::string assetName = {}) : PlayableContainer(std::move(assetName)) {}

    // --- Stored (authored) fields ---
    std::optional<std::string> clipName;
    std::string m_ContainerName = "New_Clip_Container";
    bool m_RandomStart = false;
    float m_StartTime = 0.0f;

    const std::string& VaulaName() const override { return m_ContainerName; }
    const std::optional<std::string>& ClipName() const noexcept { return clipName; }
    bool RandomStart() const noexcept { return m_RandomStart; }
    float StartTime() const noexcept { return m_StartTime; }

    float GetDownStreamCoolDown(float coolDown) const override;
    using PlayableContainer::Play;
    PlayHandle Play(float volume, float pitch, MixerGroupPtr mixerGroup, double scheduledTime,
                    const Engine::GameObject& go) override;
    void ResetContainer(const Engine::GameObject& go) override;
    std::vector<std::string> GetAllClipNamesInContainer() const override;
    // Loops: none without Loop, endless without NumLoopsOn, else NumLoops plays per run.
    bool HasMoreToPlay(const Engine::GameObject& go) override;
};

}  // namespace Vaula::Common
