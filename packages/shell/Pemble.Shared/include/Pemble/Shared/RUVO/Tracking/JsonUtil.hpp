#pragma once
// The shell's writer of tracking-event text, the same format the catalogues write:
//   {"ver":2,"id":<id>,"category":[...][,"debugGroup":"..."],"params":[...],"fill":[...]}
// The catalogues bring their own writers; this one is for events the shell builds itself.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/Tracking/EventJson.hpp"

namespace Vesk::Pemble::Shared {

class JsonUtil : public Vesk::Tracking::EventJsonWriter {
public:
    // The debug group, when given, is written as it is, unescaped.
    static std::string CreateEventJson(std::int32_t id, const Vesk::Tracking::EventValues& parameters,
                                       const Vesk::Tracking::EventValues& autoCompleteTypes,
                                       const Vesk::Tracking::EventValues& categories,
                                       const std::optional<std::string>& debugGroup = std::nullopt) {
        return CreateEventJsonWithCategory(id, parameters, autoCompleteTypes, categories, debugGroup);
    }
};

}  // namespace Vesk::Pemble::Shared
