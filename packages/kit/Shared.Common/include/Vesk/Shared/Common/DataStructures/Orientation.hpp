/*
 * Defines two axes stored as 32-bit integers; a value-initialised Orientation is Horizontal.
 */
#pragma once
#include <cstdint>

namespace Vesk::Shared::Common::DataStructures {

enum class Orientation : std::int32_t { Horizontal = 0, Vertical = 1 };

}  // namespace Vesk::Shared::Common::DataStructures
