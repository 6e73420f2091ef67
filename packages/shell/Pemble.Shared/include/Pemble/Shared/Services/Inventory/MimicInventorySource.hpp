#pragma once
#include <cstdint>

namespace Pemble::Shared {

// Who holds an amount back from the reported balance.
enum class MimicInventorySource : std::int32_t { Gameplay = 0, Meta = 1, Task = 2, Project = 3 };

}  // namespace Pemble::Shared
