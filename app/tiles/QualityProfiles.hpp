#pragma once
// The game's quality profiles: the applier's callbacks and the profile list
// "assets/profiles/QualityProfiles.json", registered by an object that survives scene loads.
// The shell's root applies them once it has detected the device tier.
namespace Tiles {

// A list that cannot be read is logged; the game runs with the default quality.
void InstallQualityProfiles();

}  // namespace Tiles
