/*
 * Exposes the version and source root held in BuildInfo as string views.
 */
#include "Runtime/Version.hpp"

#include "BuildInfo.hpp"

namespace Runtime {

std::string_view ApplicationVersion() noexcept { return BuildInfo::Version; }

std::string_view SourceRoot() noexcept { return BuildInfo::SourceRoot; }

}  // namespace Runtime
