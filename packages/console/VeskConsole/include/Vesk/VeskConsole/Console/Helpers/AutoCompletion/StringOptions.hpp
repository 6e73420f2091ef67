#pragma once
// Completion options as texts: floats as "0.0######", doubles as "0.0###############",
// anything else in its text form; sorted naturally ("item2" before "item10") on request.
#include <any>
#include <string>
#include <typeindex>
#include <vector>

namespace Vesk::VeskConsole {

class StringOptions {
public:
    // With sort, every item must be of one type ("All objects have to be of the same type.
    // Found ..." otherwise); texts sort naturally, other values by their own order.
    static std::vector<std::string> Convert(const std::vector<std::any>& items, bool sort = false);
    static std::vector<std::string> Convert(const std::vector<std::string>& items, bool sort = false);
    static std::type_index GetSingleObjectType(const std::vector<std::any>& items);
    // Every digit run padded on the left to the longest run's length; stable.
    static std::vector<std::string> SortNatural(std::vector<std::string> texts);
};

}  // namespace Vesk::VeskConsole
