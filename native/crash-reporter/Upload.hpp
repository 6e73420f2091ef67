#pragma once
// How the stand-in delivers one report: an HTTP POST of its JSON body. The seam is this
// one function, so the transport can change without touching the report's assembly.
#include <string>

namespace CrashReporterStandin {

// Posts `body` as application/json to `url`; true when the server answered 2xx. Blocks for
// at most ten seconds.
bool PostJson(const std::string& url, const std::string& body);

}  // namespace CrashReporterStandin
