#pragma once
// The entry list a dropdown attribute's source member answers: each entry pairs a value
// with the text shown for it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Mirel {

// A dropdown value: none, or a number, a flag or a text. Equal by kind and value.
using DropdownValue = std::variant<std::monostate, std::int64_t, double, bool, std::string>;

// The value's text form ("" for none).
std::string ToText(const DropdownValue& value);

class ValueDropdownElement {
public:
    ValueDropdownElement(DropdownValue element, std::string displayName)
        : element_(std::move(element)), displayName_(std::move(displayName)) {}

    const DropdownValue& Element() const noexcept { return element_; }
    const std::string& DisplayName() const noexcept { return displayName_; }

    bool operator==(const ValueDropdownElement& other) const = default;
    // The element's hash XOR the display name's hash.
    std::size_t GetHashCode() const noexcept;

private:
    DropdownValue element_;
    std::string displayName_;
};

class ValueDropdownList : public std::vector<ValueDropdownElement> {
public:
    // An entry for every element that is not none, shown by its text form.
    static ValueDropdownList CreateFrom(const std::vector<DropdownValue>& sequence);

    void Add(std::string displayName, DropdownValue element) { emplace_back(std::move(element), std::move(displayName)); }
    // The index of the first entry holding an equal element, or -1.
    std::int32_t FindElementIndex(const DropdownValue& element) const;
};

}  // namespace Mirel
