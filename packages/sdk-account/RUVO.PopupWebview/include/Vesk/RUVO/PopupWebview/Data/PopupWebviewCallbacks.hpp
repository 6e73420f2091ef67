#pragma once
// The managed callbacks of a view's message channel.
#include <functional>
#include <optional>
#include <string>

#include "Vesk/RUVO/PopupWebview/Data/PopupWebviewRecords.hpp"

namespace Vesk::RUVO::PopupWebview::Data {

using OnMessageReceivedFromViewCallback =
    std::function<void(PopupWebviewUserContext userContext, PopupWebviewMessageType type,
                       const std::optional<std::string>& name, const std::optional<std::string>& payload)>;
// The response is null when the library passed the address 0.
using OnResponseReceivedFromUserCallback =
    std::function<void(PopupWebviewModuleContext moduleContext, const std::optional<PopupWebviewResponseFromUser>& response)>;
using OnResponseReceivedFromViewCallback =
    std::function<void(PopupWebviewUserContext userContext, const std::optional<PopupWebviewResponseFromView>& response)>;

}  // namespace Vesk::RUVO::PopupWebview::Data
