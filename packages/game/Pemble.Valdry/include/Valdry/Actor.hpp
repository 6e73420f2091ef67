#pragma once
// Actor: the identity of a thing on the board. Ids come from one counter for the whole
// run (starting at 0, never reset), so an id names one actor for ever, across levels.
#include <cstdint>

namespace Valdry {

class Actor {
public:
    // Takes the next id, then stores type and tag.
    Actor(std::int32_t type, std::int32_t tag);
    virtual ~Actor() = default;

    std::int32_t id() const noexcept { return id_; }
    std::int32_t type() const noexcept { return type_; }
    std::int32_t tag() const noexcept { return tag_; }

    // The id the next actor will get (the counter itself is never reset).
    static std::int32_t PeekNextId() noexcept;

private:
    std::int32_t id_;
    std::int32_t type_;
    std::int32_t tag_;
};

}  // namespace Valdry
