#pragma once
#include <cstdint>

#include "Runtime/EnumTraits.hpp"

namespace Pemble::Shared {

// Identifiers of the dependency-injection containers. This game uses Root (the scene
// root) and TilesRoot (the game's composition root, whose container also serves the
// game's application states); the others name containers of prototype games.
enum class InjectionContainers : std::int32_t {
    Root = 0,
    ClickerRoot = 1,
    ClickerMeta = 2,
    ClickerGame = 3,
    MergeRoot = 4,
    MergeGame = 5,
    MergeMeta = 6,
    TilesRoot = 7,
    TilesGame = 8,
    TilesMeta = 9,
    TilesSplash = 10,
    ClickerSplash = 11,
};

// Marker of the context handed to a scene root, or a state, when it is entered.
class IStateContext {
public:
    virtual ~IStateContext() = default;
};

}  // namespace Pemble::Shared

RUNTIME_ENUM_NAMES(Pemble::Shared::InjectionContainers, {Pemble::Shared::InjectionContainers::Root, "Root"},
                   {Pemble::Shared::InjectionContainers::ClickerRoot, "ClickerRoot"},
                   {Pemble::Shared::InjectionContainers::ClickerMeta, "ClickerMeta"},
                   {Pemble::Shared::InjectionContainers::ClickerGame, "ClickerGame"},
                   {Pemble::Shared::InjectionContainers::MergeRoot, "MergeRoot"},
                   {Pemble::Shared::InjectionContainers::MergeGame, "MergeGame"},
                   {Pemble::Shared::InjectionContainers::MergeMeta, "MergeMeta"},
                   {Pemble::Shared::InjectionContainers::TilesRoot, "TilesRoot"},
                   {Pemble::Shared::InjectionContainers::TilesGame, "TilesGame"},
                   {Pemble::Shared::InjectionContainers::TilesMeta, "TilesMeta"},
                   {Pemble::Shared::InjectionContainers::TilesSplash, "TilesSplash"},
                   {Pemble::Shared::InjectionContainers::ClickerSplash, "ClickerSplash"});
