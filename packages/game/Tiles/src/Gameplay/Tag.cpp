/*
 * Links tags and text through the enum's entry table; text that does not parse gives Tag::None,
 * whatever the parser left in its output.
 */
#include "Pemble/Tiles/Gameplay/Tag.hpp"

namespace Pemble::Tiles {

bool IsDefinedTag(const Tag tag) noexcept {
    for (const auto& entry : Runtime::EnumTraits<Tag>::Entries()) {
        if (entry.value == tag) {
            return true;
        }
    }
    return false;
}

std::string TagName(const Tag tag) { return Runtime::EnumName(tag); }

Tag ParseTagOrNone(const std::string_view text) {
    Tag tag = Tag::None;
    return Runtime::TryParseEnum(text, tag) ? tag : Tag::None;
}

}  // namespace Pemble::Tiles
