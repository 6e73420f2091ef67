/*
 * Offers one process-wide breadcrumb log, which drops messages while no sink is set.
 */
#include "Pemble/Shared/RUVO/CrashReporter/DebugTools.hpp"

namespace Vesk::Pemble::Shared {

std::shared_ptr<ILogBreadcrumb>& DebugTools::BreadcrumbLog() {
    // Created on first use, so code that runs during static initialization finds a constructed
    // pointer.
    static std::shared_ptr<ILogBreadcrumb> breadcrumbLog;
    return breadcrumbLog;
}

void DebugTools::SetBreadcrumbLog(std::shared_ptr<ILogBreadcrumb> sink) {
    BreadcrumbLog() = std::move(sink);
}

void DebugTools::Reset() {
    BreadcrumbLog().reset();
}

void DebugTools::LogBreadcrumb(std::string_view message) {
    if (const std::shared_ptr<ILogBreadcrumb>& sink = BreadcrumbLog()) {
        sink->LogBreadcrumb(std::string(message));
    }
}

}  // namespace Vesk::Pemble::Shared
