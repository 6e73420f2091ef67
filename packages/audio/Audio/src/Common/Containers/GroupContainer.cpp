/*
 * Keeps a list of child containers and answers a cooldown query with its own value when it
 * overrides, else with the one passed in.
 */
#include "Vaula/Common/Containers/GroupContainer.hpp"

#include "Vaula/Common/Containers/PlayableContainer.hpp"

namespace Vaula::Editor {

void GroupContainer::Init(const std::vector<std::shared_ptr<Common::PlayableContainer>>& containers) {
    m_Containers.assign(containers.begin(), containers.end());
}

float GroupContainer::GetDownStreamCoolDown(const float coolDown) const {
    return m_OverrideParentCooldown ? m_CoolDown : coolDown;
}

}  // namespace Vaula::Editor
