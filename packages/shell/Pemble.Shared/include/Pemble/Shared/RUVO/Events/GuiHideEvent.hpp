#pragma once
// A screen or popup has been hidden. Not tracked.
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct GuiHideEvent : IEvent {
    GuiHideEvent(std::optional<std::string> guiScreen, std::optional<std::string> details)
        : guiScreen(std::move(guiScreen)), details(std::move(details)) {}

    std::optional<std::string> guiScreen;
    std::optional<std::string> details;
};

}  // namespace Pemble::Shared::RUVO::Events
