#pragma once
// Component names of a report's versions; the crash-analytics client writes the same texts.
namespace Vesk::RUVO::CrashReporter::Data::CrashReporterConstants {

inline constexpr const char* RUVO_CRASHREPORTER_COMPONENT_BUILD_ARCH = "buildArch";
inline constexpr const char* RUVO_CRASHREPORTER_COMPONENT_BUILD_ID = "buildId";

}  // namespace Vesk::RUVO::CrashReporter::Data::CrashReporterConstants
