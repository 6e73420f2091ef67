#pragma once
// One shared text per character: every call for a character after the first returns
// the same string object. Process-wide, never cleared; main thread only (no lock).
#include <string>

namespace Vesk::Shared::Common {

class CharToStringCache {
public:
    // The one-character text (UTF-8) of the character.
    static const std::string& ToStringCached(char32_t key);
};

}  // namespace Vesk::Shared::Common
