/*
 * Tests membership by pointer, so another clip object with equal content does not match.
 */
#include "Vaula/Common/SoundPack/VaulaSoundPack.hpp"

#include <algorithm>

namespace Vaula {

bool VaulaSoundPack::Contains(const std::shared_ptr<Engine::AudioClip>& clip) const {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

}  // namespace Vaula
