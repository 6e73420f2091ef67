#pragma once
// A screen or popup has been shown. The constructor takes the source screen before the
// details.
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct GuiShowEvent : IEvent {
    GuiShowEvent(std::optional<std::string> guiScreen, std::optional<std::string> sourceScreen,
                 std::optional<std::string> details, std::optional<std::string> funnelId)
        : guiScreen(std::move(guiScreen)),
          details(std::move(details)),
          sourceScreen(std::move(sourceScreen)),
          funnelId(std::move(funnelId)) {}

    std::optional<std::string> guiScreen;
    std::optional<std::string> details;
    std::optional<std::string> sourceScreen;
    std::optional<std::string> funnelId;
};

}  // namespace Pemble::Shared::RUVO::Events
