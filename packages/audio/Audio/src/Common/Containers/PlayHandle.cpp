/*
 * Formats a play handle's start time and its more-to-play flag as readable text.
 */
#include "Vaula/Common/Containers/PlayHandle.hpp"

#include "Runtime/Format.hpp"

namespace Vaula::Common {

std::string PlayHandle::ToString() const {
    return Runtime::Format("Start Time: {0}, Has More To Play: {1}", scheduledStartTime, hasMoreToPlay);
}

}  // namespace Vaula::Common
