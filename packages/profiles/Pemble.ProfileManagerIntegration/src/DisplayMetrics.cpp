/*
 * Computes render scales from the screen density and the camera size. The limit functions each
 * take a scale and return a new one, so they can be chained, and ApplyRenderScale turns the final
 * scale into pixel sizes. The only state kept is the density, which Dpi reads once and Reset
 * clears.
 */
#include "Vesk/Pemble/ProfileManagerIntegration/DisplayMetrics.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <Engine/Screen.hpp>
#include <Vesk/Performance/ProfileCondition/DeviceSpecsProvider.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

namespace {

// The optional tells "not read yet" from a density that was read as 0, so a 0 is kept and not read
// again.
std::optional<float>& ReadDpi() {
    static std::optional<float> dpi;
    return dpi;
}

std::int32_t ScaledSize(const float renderScale, const std::int32_t size) {
    const float product = static_cast<float>(size) * renderScale;
    // Infinity and NaN have to be caught before the cast, which is undefined for them.
    if (!std::isfinite(product)) {
        return 1;
    }
    // Truncated toward zero; sizes past the int32 range are not screen sizes.
    const float truncated = std::trunc(product);
    // As a float this literal rounds to 2147483648, the first value too large for int32, so a
    // product that reaches it is capped before the cast.
    if (truncated >= 2147483647.0f) {
        return 2147483647;
    }
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(truncated));
}

}  // namespace

float DisplayMetrics::Dpi() {
    std::optional<float>& dpi = ReadDpi();
    if (!dpi) {
        dpi = Performance::DeviceSpecsProvider::ReadScreenDpi();
    }
    return *dpi;
}

void DisplayMetrics::Reset() { ReadDpi().reset(); }

float DisplayMetrics::LimitMaxDpi(const float renderScale, const float maxDpi) {
    // The order of the arguments matters: 0 / 0 gives NaN, and std::min then returns its first
    // argument, the unchanged scale.
    return std::min(renderScale, maxDpi / Dpi());
}

float DisplayMetrics::LimitMaxResolution(const float renderScale, const std::int32_t maxWidth,
                                         const std::int32_t maxHeight, const std::int32_t cameraPixelWidth,
                                         const std::int32_t cameraPixelHeight, const float cameraAspect) {
    const bool portrait = cameraAspect < 1.0f;
    const float limitWidth = static_cast<float>(portrait ? maxHeight : maxWidth);
    const float limitHeight = static_cast<float>(portrait ? maxWidth : maxHeight);
    const float width = static_cast<float>(cameraPixelWidth);
    const float height = static_cast<float>(cameraPixelHeight);
    if (width * renderScale > limitWidth || height * renderScale > limitHeight) {
        // A limit shape at least as wide as the camera means height is the tighter side. For
        // limits of 1920x1080, a 2400x1200 camera has aspect 2 against 1.78, so width decides:
        // 1920 / 2400 = 0.8, giving 1920x960.
        const float scale = limitWidth / limitHeight >= cameraAspect ? limitHeight / height : limitWidth / width;
        return std::min(renderScale, scale);
    }
    return renderScale;
}

float DisplayMetrics::LimitMinResolution(const float renderScale, const std::int32_t minWidth,
                                         const std::int32_t minHeight, const std::int32_t cameraPixelWidth,
                                         const std::int32_t cameraPixelHeight, const float cameraAspect) {
    const bool portrait = cameraAspect < 1.0f;
    float limitWidth = static_cast<float>(portrait ? minHeight : minWidth);
    float limitHeight = static_cast<float>(portrait ? minWidth : minHeight);
    // The cap keeps a full-screen camera on a screen smaller than the minimum from being scaled
    // above its own size.
    limitWidth = std::min(static_cast<float>(Engine::Screen::width()), limitWidth);
    limitHeight = std::min(static_cast<float>(Engine::Screen::height()), limitHeight);
    const float width = static_cast<float>(cameraPixelWidth);
    const float height = static_cast<float>(cameraPixelHeight);
    if (width * renderScale < limitWidth || height * renderScale < limitHeight) {
        // The choice is the reverse of the maximum, so that both sides reach their minimum. For
        // limits of 640x360, a 1280x640 camera at 0.5 is 640x320; height decides, and 360 / 640 =
        // 0.5625 gives 720x360.
        const float scale = limitWidth / limitHeight >= cameraAspect ? limitWidth / width : limitHeight / height;
        return std::max(renderScale, scale);
    }
    return renderScale;
}

float DisplayMetrics::RenderScaleThreshold(const float renderScale, const float threshold) {
    // With a threshold of 0.95, a scale of 0.97 is 0.03 away from 1 and snaps to 1, while 0.9 is
    // 0.1 away and stays.
    return std::fabs(1.0f - renderScale) < 1.0f - threshold ? 1.0f : renderScale;
}

void DisplayMetrics::ApplyRenderScale(const float renderScale, std::int32_t& cameraPixelWidth,
                                      std::int32_t& cameraPixelHeight) {
    cameraPixelWidth = ScaledSize(renderScale, cameraPixelWidth);
    cameraPixelHeight = ScaledSize(renderScale, cameraPixelHeight);
}

}  // namespace Vesk::Pemble::ProfileManagerIntegration
