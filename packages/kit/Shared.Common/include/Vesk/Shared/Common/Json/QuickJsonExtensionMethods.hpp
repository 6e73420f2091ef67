#pragma once
// Joins items into a JSON array text. The appender or converter supplies each item's
// JSON as it is: nothing is quoted or escaped here.
#include <string>
#include <string_view>

#include "Vesk/Shared/Common/Utilities/StringBuilderExtensions.hpp"

namespace Vesk::Shared::Common {

class QuickJsonExtensionMethods {
public:
    // appender(builder, item) writes an item, or converter(item) gives its text.
    template <typename Sequence, typename Function>
    static std::string ToJsonArrayString(const Sequence& items, Function function) {
        return StringBuilderExtensions::JoinToString(items, function, std::string_view(","), std::string_view("["),
                                                     std::string_view("]"));
    }
};

}  // namespace Vesk::Shared::Common
