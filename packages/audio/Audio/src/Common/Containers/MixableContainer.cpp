/*
 * Works out the volume, pitch, mixer group and cooldown of a container from its own fields and its
 * ancestors. Volume and pitch multiply up the tree, while mixer group and cooldown come from the
 * nearest container that overrides. The cooldown is settled upstream first and then handed
 * downstream, where GetDownStreamCoolDown may replace it.
 */
#include "Vaula/Common/Containers/MixableContainer.hpp"

#include "Engine/AudioSystem.hpp"
#include "Engine/Random.hpp"
#include "Vaula/Common/Containers/GroupContainer.hpp"

#include <typeinfo>

namespace Vaula::Common {

const MixableContainer* MixableContainer::MixableParent() const {
    const std::shared_ptr<BaseContainer> up = Parent();
    return dynamic_cast<const MixableContainer*>(up.get());
}

const MixableContainer* MixableContainer::MixableParentForProducts() const {
    const std::shared_ptr<BaseContainer> up = Parent();
    if (!up) {
        return nullptr;
    }
    // The tree's root and folders end the products.
    if (up->VaulaName().find("RootContainer") != std::string::npos) {
        return nullptr;
    }
    if (typeid(*up) == typeid(Editor::FolderContainer)) {
        return nullptr;
    }
    return dynamic_cast<const MixableContainer*>(up.get());
}

// The container's own volume is not included: under a parent at 0.5 and a grandparent at 0.8 the
// result is 0.4. Without a parent that counts, the product is 1.
float MixableContainer::GetCumulativeVolume() const {
    // The parent pointer is only valid while the tree is owned, which it is during a call.
    const MixableContainer* const up = MixableParentForProducts();
    return up == nullptr ? 1.0f : up->RuntimeVolume() * up->GetCumulativeVolume();
}

float MixableContainer::GetCumulativePitch() const {
    const MixableContainer* const up = MixableParentForProducts();
    return up == nullptr ? 1.0f : up->RunTimePitch() * up->GetCumulativePitch();
}

// A randomised volume is drawn anew on each call, so two reads can differ; keep the result if it
// is needed twice.
float MixableContainer::RuntimeVolume() const {
    return m_RandomiseVolume ? Engine::Random::Range(m_MinVolume, m_MaxVolume) : m_Volume;
}

float MixableContainer::RunTimePitch() const {
    return m_RandomisePitch ? Engine::Random::Range(m_MinPitch, m_MaxPitch) : m_Pitch;
}

template <typename T>
T MixableContainer::NearestOverriding(bool MixableContainer::*const overrides, T MixableContainer::*const field) const {
    const MixableContainer* at = this;
    std::shared_ptr<BaseContainer> hold;  // keeps the parent alive while we look at it
    // Climbs until a container overrides. If none does, the loop stops at the topmost mixable one
    // and its field is used as the default.
    while (!(at->*overrides)) {
        hold = at->Parent();
        const auto* const up = dynamic_cast<const MixableContainer*>(hold.get());
        if (up == nullptr) {
            break;
        }
        at = up;
    }
    return at->*field;
}

MixerGroupPtr MixableContainer::RuntimeMixerGroup() const {
    return NearestOverriding(&MixableContainer::m_OverrideParentMixerGroup, &MixableContainer::m_MixerGroup);
}

float MixableContainer::GetUpstreamCoolDown() const {
    return NearestOverriding(&MixableContainer::m_OverrideParentCooldown, &MixableContainer::m_CoolDown);
}

float MixableContainer::RuntimeUpstreamCoolDown() const {
    const std::shared_ptr<BaseContainer> hold = Parent();
    const auto* const up = dynamic_cast<const MixableContainer*>(hold.get());
    // Without a mixable parent there is nothing to inherit, so the own value applies even when the
    // override flag is off.
    if (m_OverrideParentCooldown || up == nullptr) {
        return m_CoolDown;
    }
    return up->GetUpstreamCoolDown();
}

float MixableContainer::RuntimeCoolDown() const {
    return GetDownStreamCoolDown(RuntimeUpstreamCoolDown());
}

bool MixableContainer::IsCoolingDown() const {
    // A start at 10.0 with a cooldown of 0.5 blocks until the audio clock reaches 10.5.
    return Engine::AudioSettings::dspTime() < PlayStartTime() + static_cast<double>(RuntimeCoolDown());
}

}  // namespace Vaula::Common
