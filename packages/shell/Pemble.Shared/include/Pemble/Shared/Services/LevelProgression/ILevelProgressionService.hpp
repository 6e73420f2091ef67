#pragma once
// Which level the player plays next, across runs. Levels count from 0; screens show the
// current level + 1.
#include <cstdint>

namespace Pemble::Shared {

class ILevelProgressionService {
public:
    virtual ~ILevelProgressionService() = default;

    // The level to play next; may lie past the last configured level.
    virtual std::int32_t GetCurrentLevel() const = 0;
    // The level chosen to stand in for a current level past the last configured one; -1
    // when none.
    virtual std::int32_t GetLastPlayedId() const = 0;
    // Moves on to the next level and forgets the stand-in; saves.
    virtual void CompleteCurrentLevel() = 0;
    // Any value is stored; saves.
    virtual void SetCurrentLevel(std::int32_t level) = 0;
    virtual void SetLastPlayedId(std::int32_t level) = 0;
};

}  // namespace Pemble::Shared
