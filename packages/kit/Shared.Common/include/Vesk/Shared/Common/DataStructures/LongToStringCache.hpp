#pragma once
// One shared decimal text per number: every call for a number after the first returns
// the same string object, whichever width it was passed as. Process-wide, never
// cleared; main thread only (no lock).
#include <cstdint>
#include <string>

namespace Vesk::Shared::Common {

class LongToStringCache {
public:
    // The number in decimal, a minus sign first when negative.
    static const std::string& ToStringCached(std::int64_t key);
    static const std::string& ToStringCached(std::int32_t key) { return ToStringCached(static_cast<std::int64_t>(key)); }
};

}  // namespace Vesk::Shared::Common
