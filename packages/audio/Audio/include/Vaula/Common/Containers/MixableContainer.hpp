#pragma once
// A container that contributes volume, pitch, mixer group and cooldown to the containers
// beneath it; the products and lookups walk up the tree.
#include "Vaula/Common/Containers/BaseContainer.hpp"
#include "Vaula/Common/Containers/PlayHandle.hpp"

namespace Vaula::Common {

class MixableContainer : public BaseContainer {
public:
    // --- Stored (authored) fields ---
    MixerGroupPtr m_MixerGroup;
    bool m_OverrideParentMixerGroup = false;
    float m_Volume = 1.0f;
    bool m_RandomiseVolume = false;
    float m_MinVolume = 0.0f;
    float m_MaxVolume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_RandomisePitch = false;
    float m_MinPitch = 0.5f;
    float m_MaxPitch = 2.0f;
    bool m_OverrideParentCooldown = false;
    float m_CoolDown = 0.0f;

    // Audio-clock time of the last play started on this container (0 until then).
    double PlayStartTime() const noexcept { return playStartTime; }
    void SetPlayStartTime(const double time) noexcept { playStartTime = time; }

    // The cooldown that applies below this container, given the one from above.
    virtual float GetDownStreamCoolDown(float coolDown) const = 0;

    // The audio clock is before PlayStartTime + RuntimeCoolDown.
    bool IsCoolingDown() const;
    // Products of the ancestors' factors (this container's own factor not included);
    // randomised factors are drawn anew on every call.
    float GetCumulativeVolume() const;
    float GetCumulativePitch() const;
    // The cooldown of the nearest container upwards (this one included) that overrides
    // its parent's, or of the topmost mixable one.
    float GetUpstreamCoolDown() const;

    // The mixer group of the nearest container upwards that overrides its parent's.
    MixerGroupPtr RuntimeMixerGroup() const;
    // This container's own factors, drawn when randomised.
    float RuntimeVolume() const;
    float RunTimePitch() const;
    float RuntimeCoolDown() const;
    float RuntimeUpstreamCoolDown() const;

protected:
    using BaseContainer::BaseContainer;

    // The parent when it is a mixable container that takes part in the products.
    const MixableContainer* MixableParentForProducts() const;
    // The parent when it is a mixable container.
    const MixableContainer* MixableParent() const;

private:
    // field of the nearest container upwards (this one included) whose overrides flag is
    // set, or of the topmost mixable one.
    template <typename T>
    T NearestOverriding(bool MixableContainer::*overrides, T MixableContainer::*field) const;

    double playStartTime = 0.0;
};

}  // namespace Vaula::Common
