/*
 * Passes report lines to a settable sink on the caller's thread, dropping them while none is set.
 */
#include "StandinCore/Control.hpp"

namespace StandinCore {

void Control::SetReportSink(const RuvoStandinReportSink sink, void* const userData) noexcept {
    // Stored before the sink, so a Report that loads the new sink finds its data.
    sinkUserData_ = userData;
    sink_ = sink;
}

void Control::Report(const std::string& line) const noexcept {
    const RuvoStandinReportSink sink = sink_.load();
    if (sink != nullptr) {
        sink(line.c_str(), sinkUserData_.load());
    }
}

Control& LibraryControl() noexcept {
    static Control control;
    return control;
}

}  // namespace StandinCore
