#pragma once
// A sound pack: the clips that containers name, loaded and unloaded together.
#include "Engine/AudioClip.hpp"
#include "Vaula/Common/Containers/BaseContainer.hpp"

#include <memory>
#include <vector>

namespace Vaula {

class VaulaSoundPack : public Common::VaulaDataAsset {
public:
    explicit VaulaSoundPack(std::string assetName = {}) : VaulaDataAsset(std::move(assetName)) {}

    // An empty (null) entry makes the pack invalid; the service reports it and skips it.
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    double m_SoundPackDiskSize = 0.0;
    std::string m_VaulaSoundPackName = "zNew_SoundPack";

    const std::string& VaulaName() const override { return m_VaulaSoundPackName; }
    const std::vector<std::shared_ptr<Engine::AudioClip>>& Clips() const noexcept { return clips; }
    double diskSize() const noexcept { return m_SoundPackDiskSize; }
    // Whether the list holds that very clip.
    bool Contains(const std::shared_ptr<Engine::AudioClip>& clip) const;
};

}  // namespace Vaula
