#pragma once

namespace Pemble::Shared {

// Marker of every type the event service carries.
struct IEvent {};

}  // namespace Pemble::Shared
