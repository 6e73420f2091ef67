#pragma once
// One text argument of a live-task call, and the module's constants.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"

namespace Vesk::RUVO::Livetask::Data {

struct LivetaskCallbackArgument {
    std::optional<std::string> Argument;

    friend bool operator==(const LivetaskCallbackArgument&, const LivetaskCallbackArgument&) = default;
    std::int32_t GetHashCode() const noexcept;
    struct MarshalingReader {
        // `count` arguments at a stride of 8 bytes, each text copied.
        static std::vector<LivetaskCallbackArgument> GetArray(ModuleApiBase::Marshaling::NativeAddress address,
                                                              std::int32_t count);
    };
};

struct LivetaskConstants {
    static constexpr std::int64_t RUVO_LIVE_TASK_HANDLER_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::Livetask::Data
