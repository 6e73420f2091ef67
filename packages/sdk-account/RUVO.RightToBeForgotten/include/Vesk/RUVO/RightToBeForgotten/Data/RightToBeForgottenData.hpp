#pragma once
// The account-deletion flow's callback: the flow ended (it carries no result).
#include <functional>

namespace Vesk::RUVO::RightToBeForgotten::Data {

using RightToBeForgottenTriggerFlowCallback = std::function<void()>;

}  // namespace Vesk::RUVO::RightToBeForgotten::Data
