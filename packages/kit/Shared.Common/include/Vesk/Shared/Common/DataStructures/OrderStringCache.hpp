#pragma once
// One shared order text ("3.") per number: every call for a number after the first
// returns the same string object, whichever width it was passed as. Process-wide, never
// cleared; main thread only (no lock).
#include <cstdint>
#include <string>

namespace Vesk::Shared::Common {

class OrderStringCache {
public:
    // The decimal text followed by ".".
    static const std::string& ToOrderString(std::int64_t key);
    static const std::string& ToOrderString(std::int32_t key) { return ToOrderString(static_cast<std::int64_t>(key)); }
};

}  // namespace Vesk::Shared::Common
