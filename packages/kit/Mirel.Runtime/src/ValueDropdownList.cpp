/*
 * Builds dropdown entries from plain values, using each value's text as its display name, and
 * finds entries again by value.
 */
#include "Mirel/ValueDropdownList.hpp"

#include <Runtime/Format.hpp>

#include <functional>

namespace Mirel {

std::string ToText(const DropdownValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::int64_t v) const { return std::to_string(v); }
        std::string operator()(const double v) const { return Runtime::ToString(v); }
        std::string operator()(const bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// Mixes value and display name, so entries with equal values but different labels usually hash
// apart.
std::size_t ValueDropdownElement::GetHashCode() const noexcept {
    return std::hash<DropdownValue>{}(element_) ^ std::hash<std::string>{}(displayName_);
}

ValueDropdownList ValueDropdownList::CreateFrom(const std::vector<DropdownValue>& sequence) {
    ValueDropdownList list;
    for (const DropdownValue& element : sequence) {
        // Empty values get no entry, so list positions can differ from positions in the sequence.
        if (!std::holds_alternative<std::monostate>(element)) {
            list.Add(ToText(element), element);
        }
    }
    return list;
}

std::int32_t ValueDropdownList::FindElementIndex(const DropdownValue& element) const {
    for (std::size_t i = 0; i < size(); ++i) {
        // Variants are equal only when they hold the same alternative: integer 1 doesn't match
        // double 1.0. The first of several duplicates wins.
        if ((*this)[i].Element() == element) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace Mirel
