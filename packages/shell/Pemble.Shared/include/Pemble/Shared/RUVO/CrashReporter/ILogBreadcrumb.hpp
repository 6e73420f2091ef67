#pragma once
#include <string>

namespace Vesk::Pemble::Shared {

// A sink of crash-report breadcrumbs.
class ILogBreadcrumb {
public:
    virtual ~ILogBreadcrumb() = default;
    virtual void LogBreadcrumb(const std::string& message) = 0;
};

}  // namespace Vesk::Pemble::Shared
