#pragma once
// Reading the tier database asset: the JSON form of Base that the export tool writes, one
// member per table ("models", "tiers", "gpuModels", "gpuTiers", "gpuNames",
// "gpuDeviceCount", "iphoneTier", "ipadTier") and the flag "ignoreDetectionByGPU"; tiers
// are their numbers (None 0 … Ultra 6). The game only reads the asset.
//
//   std::shared_ptr<const Base> database = ReadBase(assets / "profiles" / "TierDatabase.json");
//
// A regular file of at most MaxBytes, nesting at most MaxDepth levels; every table is
// checked (the model tables of one length, the processor tables of another, each model's
// processor index inside the name table, every tier a defined one). Any failure throws
// Runtime::FormatException naming the file and the field.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "Vesk/Performance/TierDetectionModule/Base.hpp"

namespace Vesk::Performance::TierDetectionModule {

inline constexpr std::size_t MaxBaseBytes = 8 * 1024 * 1024;
inline constexpr int MaxBaseDepth = 3;
inline constexpr std::size_t MaxBaseRows = 200000;

std::shared_ptr<const Base> ReadBase(const std::filesystem::path& path);
// The same from text; `source` names it in errors (tests, fuzzing).
std::shared_ptr<const Base> ParseBase(std::string_view text, std::string_view source);

}  // namespace Vesk::Performance::TierDetectionModule
