/*
 * Keeps id and event pairs as a plain list with no uniqueness check, so duplicate ids can coexist
 * and resolving them falls to whoever reads the list.
 */
#pragma once
// The init pack: which event each integer id names.
#include "Engine/Object.hpp"
#include "Vaula/Common/Events/VaulaEvent.hpp"

#include <memory>
#include <vector>

namespace Vaula {

struct EventEnumPair {
    EventEnumPair() = default;
    EventEnumPair(const int id, std::shared_ptr<VaulaEvent> event) : enumId(id), vaulaEvent(std::move(event)) {}

    // A default pair has id 0 and a null event.
    int enumId = 0;
    std::shared_ptr<VaulaEvent> vaulaEvent;
};

class VaulaInitPack : public Engine::Object {
public:
    explicit VaulaInitPack(std::string assetName = {}) : Engine::Object(std::move(assetName)) {}

    std::vector<EventEnumPair> vaulaEvents;

    const std::vector<EventEnumPair>& VaulaEvents() const noexcept { return vaulaEvents; }
};

}  // namespace Vaula
