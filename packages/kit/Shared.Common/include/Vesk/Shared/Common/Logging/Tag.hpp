#pragma once
// A log line's tag. A blank text (empty or white space only) gives no tag, equal to
// Default; tags compare by their text alone. The hash is computed once, from the text
// as given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::Shared::Common::Logging {

class Tag {
public:
    Tag() = default;
    Tag(const char* text);                        // NOLINT: implicit on purpose; nullptr gives no tag
    Tag(std::string_view text);                   // NOLINT: implicit on purpose
    Tag(const std::string& text) : Tag(std::string_view(text)) {}  // NOLINT: implicit on purpose
    Tag(const std::optional<std::string>& text);  // NOLINT: implicit on purpose

    static Tag Default() { return Tag(); }

    const std::optional<std::string>& Value() const noexcept { return value_; }
    std::int32_t GetHashCode() const noexcept { return hashCode_; }

    friend bool operator==(const Tag& a, const Tag& b) { return a.value_ == b.value_; }

private:
    std::optional<std::string> value_;
    std::int32_t hashCode_ = 0;
};

}  // namespace Vesk::Shared::Common::Logging

template <>
struct std::hash<Vesk::Shared::Common::Logging::Tag> {
    std::size_t operator()(const Vesk::Shared::Common::Logging::Tag& tag) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(tag.GetHashCode()));
    }
};
