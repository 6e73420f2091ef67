#pragma once
#include <functional>

namespace Vesk::RUVO::TermsOfUseViews::Data {

// Called when the terms-of-use flow has ended.
using TermsOfUseViewsTriggerFlowCallback = std::function<void()>;

}  // namespace Vesk::RUVO::TermsOfUseViews::Data
