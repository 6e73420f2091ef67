#pragma once
// A plain value that a console command's routine hands back. Engine routines yield only
// wait instructions, so a routine answers a value by yielding one of these (it waits for
// nothing); when it is the last thing the routine yielded, the remote console writes the
// value to the engine log once the routine has ended.
//
//   Engine::Routine CountDown() {
//       co_yield Engine::WaitForSeconds{1.0f};
//       co_yield std::make_shared<RoutineValue>(std::string("done"));
//   }
#include <any>
#include <utility>

#include "Engine/Routine.hpp"

namespace Vesk::VeskConsole {

class RoutineValue final : public Engine::CustomYieldInstruction {
public:
    explicit RoutineValue(std::any value) : value_(std::move(value)) {}
    bool keepWaiting() const override { return false; }
    const std::any& Value() const noexcept { return value_; }

private:
    std::any value_;
};

}  // namespace Vesk::VeskConsole
