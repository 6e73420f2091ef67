/*
 * Turns lists of values into option texts, either in the given order or sorted. Sorting demands a
 * single type, since mixed values have no common order. Strings then go through the natural sort,
 * while other values are ordered by number before they become text.
 */
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/StringOptions.hpp"

#include <algorithm>
#include <regex>
#include <set>

#include "Runtime/Exceptions.hpp"
#include "Runtime/Format.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ValueTypes.hpp"

namespace Vesk::VeskConsole {

namespace {

// The patterns keep one decimal on whole numbers, so 2 reads "2.0"; float has a shorter one, as it
// holds fewer digits.
std::string OptionText(const std::any& item) {
    if (const auto* f = std::any_cast<float>(&item)) {
        return Runtime::ToString(*f, "0.0######");
    }
    if (const auto* d = std::any_cast<double>(&item)) {
        return Runtime::ToString(*d, "0.0###############");
    }
    return ValueTypes::ToText(item);
}

// Enums are ordered by their number, not by name.
double OrderKey(const std::any& item) {
    if (const EnumTypeInfo* info = ValueTypes::FindEnum(item.type())) {
        return static_cast<double>(info->toNumber(item));
    }
    return ValueTypes::ToDouble(item);
}

}  // namespace

// An empty list gives the type void. With several types the exception names them in order of first
// appearance.
std::type_index StringOptions::GetSingleObjectType(const std::vector<std::any>& items) {
    std::vector<std::type_index> types;
    for (const std::any& item : items) {
        if (std::find(types.begin(), types.end(), std::type_index(item.type())) == types.end()) {
            types.emplace_back(item.type());
        }
    }
    if (types.size() > 1) {
        std::vector<std::string> names;
        for (const std::type_index type : types) {
            names.push_back(ValueTypes::ShortName(type));
        }
        throw Runtime::Exception("All objects have to be of the same type. Found " + Runtime::Join(", ", names));
    }
    return types.empty() ? std::type_index(typeid(void)) : types.front();
}

// Types are checked only when sorting, so an unsorted list may be mixed.
std::vector<std::string> StringOptions::Convert(const std::vector<std::any>& items, const bool sort) {
    if (items.empty()) {
        return {};
    }
    if (!sort) {
        std::vector<std::string> texts;
        for (const std::any& item : items) {
            texts.push_back(OptionText(item));
        }
        return texts;
    }
    const std::type_index type = GetSingleObjectType(items);
    if (type == typeid(std::string)) {
        std::vector<std::string> texts;
        for (const std::any& item : items) {
            texts.push_back(std::any_cast<std::string>(item));
        }
        return SortNatural(std::move(texts));
    }
    std::vector<std::any> ordered = items;
    // Ordered before conversion, because as text "10" would come before "9".
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::any& a, const std::any& b) { return OrderKey(a) < OrderKey(b); });
    std::vector<std::string> texts;
    for (const std::any& item : ordered) {
        texts.push_back(OptionText(item));
    }
    return texts;
}

std::vector<std::string> StringOptions::Convert(const std::vector<std::string>& items, const bool sort) {
    return sort ? SortNatural(items) : items;
}

// Pads digit runs with zeros to the longest run and sorts by that key: "item2" and "item10" become
// "item02" and "item10", so "item2" comes first. The original texts are returned.
std::vector<std::string> StringOptions::SortNatural(std::vector<std::string> texts) {
    static const std::regex digits("\\d+");
    std::size_t longest = 0;
    for (const std::string& text : texts) {
        for (auto run = std::sregex_iterator(text.begin(), text.end(), digits); run != std::sregex_iterator(); ++run) {
            longest = std::max(longest, static_cast<std::size_t>(run->length()));
        }
    }
    // Without digits the keys would equal the texts.
    if (longest == 0) {
        std::stable_sort(texts.begin(), texts.end());
        return texts;
    }
    const auto key = [longest](const std::string& text) {
        std::string padded;
        std::size_t last = 0;
        for (auto run = std::sregex_iterator(text.begin(), text.end(), digits); run != std::sregex_iterator(); ++run) {
            padded += text.substr(last, static_cast<std::size_t>(run->position()) - last);
            padded += std::string(longest - static_cast<std::size_t>(run->length()), '0') + run->str();
            last = static_cast<std::size_t>(run->position() + run->length());
        }
        return padded + text.substr(last);
    };
    std::vector<std::pair<std::string, std::string>> keyed;
    for (std::string& text : texts) {
        // std::move is only a cast here; the text is moved inside emplace_back, after its key was
        // built.
        keyed.emplace_back(key(text), std::move(text));
    }
    // Only keys are compared, so "a1" and "a01" tie and keep their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    for (auto& [k, text] : keyed) {
        sorted.push_back(std::move(text));
    }
    return sorted;
}

}  // namespace Vesk::VeskConsole
