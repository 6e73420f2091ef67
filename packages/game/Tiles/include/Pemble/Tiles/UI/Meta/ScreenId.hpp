#pragma once
// The game's screens: their ids, the screen manager over them (one screen at a time) and
// the template names the screen collection maps them to.
#include <cstdint>
#include <string>

#include "Mirel/GenericDictionary.hpp"
#include "Pemble/Shared/UI/Panel/UIManager.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/TypeName.hpp"

namespace Pemble::Tiles {

enum class ScreenId : std::int32_t {
    None = 0,
    MetaScreen = 1,
    ShopScreen = 2,
    SocialScreen = 3,
    SplashScreen = 4,
    ProgressionScreen = 5,
};

using ScreenManager = Shared::UIManager<ScreenId>;

// ScreenId -> object template name; what the screen manager is given.
using ScreenCollection = Mirel::GenericDictionary<ScreenId, std::string>;

}  // namespace Pemble::Tiles

RUNTIME_ENUM_NAMES(Pemble::Tiles::ScreenId, {Pemble::Tiles::ScreenId::None, "None"},
                   {Pemble::Tiles::ScreenId::MetaScreen, "MetaScreen"},
                   {Pemble::Tiles::ScreenId::ShopScreen, "ShopScreen"},
                   {Pemble::Tiles::ScreenId::SocialScreen, "SocialScreen"},
                   {Pemble::Tiles::ScreenId::SplashScreen, "SplashScreen"},
                   {Pemble::Tiles::ScreenId::ProgressionScreen, "ProgressionScreen"});
RUNTIME_TYPE_NAME(Pemble::Tiles::ScreenId, "Pemble.Tiles.ScreenId");
