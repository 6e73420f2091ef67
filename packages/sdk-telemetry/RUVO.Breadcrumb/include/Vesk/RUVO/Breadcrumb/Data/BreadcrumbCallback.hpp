#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Vesk::RUVO::Breadcrumb::Data {

// Called with each breadcrumb message ("" for a null text).
using BreadcrumbCallback = std::function<void(const std::string& message)>;

struct BreadcrumbConstants {
    static constexpr std::int64_t RUVO_BREADCRUMB_LISTENER_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::Breadcrumb::Data
