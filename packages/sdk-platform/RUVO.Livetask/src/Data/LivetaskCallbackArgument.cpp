/*
 * Converts a native array of one-pointer structs into records that own their text, and hashes a
 * record by that text.
 */
#include "Vesk/RUVO/Livetask/Data/LivetaskCallbackArgument.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_livetask.h"

namespace Vesk::RUVO::Livetask::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

// Pins each element to a single 64-bit pointer, the stride GetArray relies on: the element at
// index 2 starts at byte 16.
static_assert(sizeof(Marshaling_C_API_LivetaskCallbackArgument) == 8);

std::int32_t LivetaskCallbackArgument::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Argument);
    return hash.Value();
}

std::vector<LivetaskCallbackArgument> LivetaskCallbackArgument::MarshalingReader::GetArray(
    const Marshaling::NativeAddress address, const std::int32_t count) {
    std::vector<LivetaskCallbackArgument> arguments;
    // Order is kept, so an argument's index in the result is its index in the library's array.
    for (const auto& native : Marshaling::MemoryTransfer::ReadArray<Marshaling_C_API_LivetaskCallbackArgument>(address, count)) {
        arguments.push_back(LivetaskCallbackArgument{Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(native.argument))});
    }
    return arguments;
}

}  // namespace Vesk::RUVO::Livetask::Data
