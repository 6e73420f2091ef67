#pragma once
// The screen density and the render-scale limits computed from it. All products and
// quotients are single precision.
#include <cstdint>

namespace Vesk::Pemble::ProfileManagerIntegration {

class DisplayMetrics {
public:
    // (xdpi + ydpi) / 2 from the Android bridge, read on first use and kept; where there is
    // no bridge, the screen's own density.
    static float Dpi();

    // The smaller of renderScale and maxDpi / Dpi() (a density of 0 leaves renderScale).
    static float LimitMaxDpi(float renderScale, float maxDpi);
    // Scales down by the camera dimension that exceeds its limit first; the limits swap for
    // a portrait camera (aspect below 1).
    static float LimitMaxResolution(float renderScale, std::int32_t maxWidth, std::int32_t maxHeight,
                                    std::int32_t cameraPixelWidth, std::int32_t cameraPixelHeight, float cameraAspect);
    // Scales up by the dimension that falls short first; the limits are capped by the screen.
    static float LimitMinResolution(float renderScale, std::int32_t minWidth, std::int32_t minHeight,
                                    std::int32_t cameraPixelWidth, std::int32_t cameraPixelHeight, float cameraAspect);
    // 1 when |1 - renderScale| < 1 - threshold, else renderScale.
    static float RenderScaleThreshold(float renderScale, float threshold);
    // Both sizes times renderScale, truncated, at least 1 (1 for a product that is not finite).
    static void ApplyRenderScale(float renderScale, std::int32_t& cameraPixelWidth, std::int32_t& cameraPixelHeight);

    // Forgets the density read (tests).
    static void Reset();
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration
