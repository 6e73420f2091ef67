/*
 * Defines the choices for quality, anti-aliasing and frame rate as enums whose numbers carry
 * meaning: _4x is 4 and _120 is 120. The tables after the namespace pair each enumerator with its
 * text, so a new enumerator needs a row there too.
 */
#pragma once
// The values the general settings component holds.
#include <cstdint>

#include <Runtime/EnumTraits.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

// The index of the engine's quality level to select.
enum class QualitySetting : std::int32_t { Low = 1, Medium = 2, High = 3 };
// The render pipeline's anti-aliasing sample count.
enum class MSAASamples : std::int32_t { Disabled = 1, _2x = 2, _4x = 4, _8x = 8 };
// The engine's target frame rate.
enum class TargetFPS : std::int32_t { _30 = 30, _60 = 60, _120 = 120 };

}  // namespace Vesk::Pemble::ProfileManagerIntegration

// The levels start at 1, so a value of 0 matches no row.
RUNTIME_ENUM_NAMES(Vesk::Pemble::ProfileManagerIntegration::QualitySetting,
                   {Vesk::Pemble::ProfileManagerIntegration::QualitySetting::Low, "Low"},
                   {Vesk::Pemble::ProfileManagerIntegration::QualitySetting::Medium, "Medium"},
                   {Vesk::Pemble::ProfileManagerIntegration::QualitySetting::High, "High"});
// Disabled is 1 and not 0, because one sample per pixel is rendering without multisampling.
RUNTIME_ENUM_NAMES(Vesk::Pemble::ProfileManagerIntegration::MSAASamples,
                   {Vesk::Pemble::ProfileManagerIntegration::MSAASamples::Disabled, "Disabled"},
                   {Vesk::Pemble::ProfileManagerIntegration::MSAASamples::_2x, "_2x"},
                   {Vesk::Pemble::ProfileManagerIntegration::MSAASamples::_4x, "_4x"},
                   {Vesk::Pemble::ProfileManagerIntegration::MSAASamples::_8x, "_8x"});
// The underscore is there because a C++ name cannot start with a digit, and the text keeps it: the
// entry is "_60", not "60".
RUNTIME_ENUM_NAMES(Vesk::Pemble::ProfileManagerIntegration::TargetFPS,
                   {Vesk::Pemble::ProfileManagerIntegration::TargetFPS::_30, "_30"},
                   {Vesk::Pemble::ProfileManagerIntegration::TargetFPS::_60, "_60"},
                   {Vesk::Pemble::ProfileManagerIntegration::TargetFPS::_120, "_120"});
