#pragma once
#include <string_view>

namespace Runtime {

// Version of this build ("0.1.0").
std::string_view ApplicationVersion() noexcept;

// The source tree this build came from; assets/ lives under it.
std::string_view SourceRoot() noexcept;

}  // namespace Runtime
