/*
 * Keeps one process-wide optional value that the setter overwrites and the getter copies out; it
 * starts empty, meaning no activity.
 */
#include "Android/DisplayMetrics.hpp"

namespace Android {

namespace {
std::optional<DisplayMetrics>& Current() {
    static std::optional<DisplayMetrics> metrics;
    return metrics;
}
}  // namespace

std::optional<DisplayMetrics> ActivityBridge::GetDisplayMetrics() { return Current(); }

void ActivityBridge::SetDisplayMetrics(const std::optional<DisplayMetrics> metrics) { Current() = metrics; }

}  // namespace Android
