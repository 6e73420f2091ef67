#pragma once
// The game's popups: their ids, the popup manager over them and the template names the
// popup collection maps them to.
#include <cstdint>
#include <string>

#include "Mirel/GenericDictionary.hpp"
#include "Pemble/Shared/UI/Panel/UIManager.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/TypeName.hpp"

namespace Pemble::Tiles {

enum class PopupId : std::int32_t {
    None = 0,
    PreLevelPopup = 1,
    WinPopup = 2,
    LoseOutOfTimePopup = 3,
    SettingsPopup = 4,
    LoseOutOfSpacePopup = 5,
    SurveyPopup = 6,
    NoMoreLivesPopup = 7,
    EgpPopup = 8,
};

using PopupManager = Shared::UIManager<PopupId>;

// PopupId -> object template name; what the popup manager is given.
using PopupCollection = Mirel::GenericDictionary<PopupId, std::string>;

}  // namespace Pemble::Tiles

RUNTIME_ENUM_NAMES(Pemble::Tiles::PopupId, {Pemble::Tiles::PopupId::None, "None"},
                   {Pemble::Tiles::PopupId::PreLevelPopup, "PreLevelPopup"},
                   {Pemble::Tiles::PopupId::WinPopup, "WinPopup"},
                   {Pemble::Tiles::PopupId::LoseOutOfTimePopup, "LoseOutOfTimePopup"},
                   {Pemble::Tiles::PopupId::SettingsPopup, "SettingsPopup"},
                   {Pemble::Tiles::PopupId::LoseOutOfSpacePopup, "LoseOutOfSpacePopup"},
                   {Pemble::Tiles::PopupId::SurveyPopup, "SurveyPopup"},
                   {Pemble::Tiles::PopupId::NoMoreLivesPopup, "NoMoreLivesPopup"},
                   {Pemble::Tiles::PopupId::EgpPopup, "EgpPopup"});
RUNTIME_TYPE_NAME(Pemble::Tiles::PopupId, "Pemble.Tiles.PopupId");
