#pragma once
// An element of a screen was used. The constructor takes the element id before the details.
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct GuiInteractionEvent : IEvent {
    GuiInteractionEvent(std::optional<std::string> guiScreen, std::optional<std::string> elementId,
                        std::optional<std::string> details, std::optional<std::string> funnelId)
        : guiScreen(std::move(guiScreen)),
          details(std::move(details)),
          elementId(std::move(elementId)),
          funnelId(std::move(funnelId)) {}

    std::optional<std::string> guiScreen;
    std::optional<std::string> details;
    std::optional<std::string> elementId;
    std::optional<std::string> funnelId;
};

}  // namespace Pemble::Shared::RUVO::Events
