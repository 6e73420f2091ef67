/*
 * Holds a base render scale and three optional limits, each limit being a switch paired with a
 * value. The values here are only settings; the arithmetic for such limits is in DisplayMetrics.
 * VisitParameters exposes all of them by name, while the component keeps ownership.
 */
#pragma once
// The 3D render scale and the limits on it: a maximum density, and the largest and
// smallest resolution the camera renders at. Offered in the editor under
// "Render Pipeline/Render Scale".
#include <memory>
#include <string_view>

#include <Vesk/Performance/ProfileComponent.hpp>
#include <Vesk/Performance/ProfileParameters.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

class RenderScaleComponent : public Performance::ProfileComponent {
public:
    static constexpr std::string_view Name = "Vesk.Pemble.ProfileManagerIntegration.RenderScaleComponent";
    static constexpr std::string_view Menu = "Render Pipeline/Render Scale";
    std::string_view ClassName() const override { return Name; }

    // Starts at full size with a range of 0 to 1, so this parameter can lower the resolution but
    // not raise it.
    std::unique_ptr<Performance::ClampedFloatParameter> RenderScale =
        std::make_unique<Performance::ClampedFloatParameter>(1.0f, 0.0f, 1.0f);
    // The density limit is the only one switched on at the start. With 300 as the maximum, a
    // screen of 400 dpi gives a scale of at most 300 / 400 = 0.75.
    std::unique_ptr<Performance::BoolParameter> LimitMaxDPI = std::make_unique<Performance::BoolParameter>(true);
    std::unique_ptr<Performance::FloatParameter> MaxDPI = std::make_unique<Performance::FloatParameter>(300.0f);
    std::unique_ptr<Performance::BoolParameter> LimitMaxResolution =
        std::make_unique<Performance::BoolParameter>(false);
    // Stored as width, then height, for a landscape camera; DisplayMetrics swaps the two for a
    // portrait one.
    std::unique_ptr<Performance::Int2Parameter> MaxResolution =
        std::make_unique<Performance::Int2Parameter>(glm::ivec2(1920, 1080));
    std::unique_ptr<Performance::BoolParameter> LimitMinResolution =
        std::make_unique<Performance::BoolParameter>(false);
    std::unique_ptr<Performance::Int2Parameter> MinResolution =
        std::make_unique<Performance::Int2Parameter>(glm::ivec2(640, 360));

protected:
    void VisitParameters(const Performance::ParameterVisitor& visit) override {
        visit("RenderScale", RenderScale.get());
        visit("LimitMaxDPI", LimitMaxDPI.get());
        visit("MaxDPI", MaxDPI.get());
        visit("LimitMaxResolution", LimitMaxResolution.get());
        visit("MaxResolution", MaxResolution.get());
        visit("LimitMinResolution", LimitMinResolution.get());
        visit("MinResolution", MinResolution.get());
    }
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration
