/*
 * Gives the popup enumeration the runtime names that PanelIdText joins into log text such as
 * "AppPopupId.GameSelect".
 */
#pragma once
// The application-level popups.
#include <Runtime/EnumTraits.hpp>
#include <Runtime/TypeName.hpp>

namespace Pemble::Shared {

enum class AppPopupId { GameSelect = 0 };

}  // namespace Pemble::Shared

RUNTIME_ENUM_NAMES(Pemble::Shared::AppPopupId, {Pemble::Shared::AppPopupId::GameSelect, "GameSelect"});
RUNTIME_TYPE_NAME(Pemble::Shared::AppPopupId, "Pemble.Shared.AppPopupId");
