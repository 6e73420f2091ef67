/*
 * Bundles three engine settings into one profile component, each as a parameter holding a value
 * and an override state. The component owns its parameters through unique_ptr, and VisitParameters
 * passes them on by name, so generic code can reach them without knowing their enum types.
 */
#pragma once
// Quality level, anti-aliasing and target frame rate.
#include <memory>
#include <string_view>

#include <Vesk/Performance/ProfileComponent.hpp>
#include <Vesk/Performance/ProfileParameter.hpp>

#include "Vesk/Pemble/ProfileManagerIntegration/QualityEnums.hpp"

namespace Vesk::Pemble::ProfileManagerIntegration {

// These three wrappers fix the enum type of a parameter and leave the override state off unless
// the caller asks for it.
class QualitySettingProfileParameter : public Performance::ProfileParameter<QualitySetting> {
public:
    explicit QualitySettingProfileParameter(const QualitySetting value, const bool overrideState = false)
        : ProfileParameter<QualitySetting>(value, overrideState) {}
};

class MSAASamplesProfileParameter : public Performance::ProfileParameter<MSAASamples> {
public:
    explicit MSAASamplesProfileParameter(const MSAASamples value, const bool overrideState = false)
        : ProfileParameter<MSAASamples>(value, overrideState) {}
};

class TargetFPSProfileParameter : public Performance::ProfileParameter<TargetFPS> {
public:
    explicit TargetFPSProfileParameter(const TargetFPS value, const bool overrideState = false)
        : ProfileParameter<TargetFPS>(value, overrideState) {}
};

class GeneralSettingsComponent : public Performance::ProfileComponent {
public:
    static constexpr std::string_view Name = "Vesk.Pemble.ProfileManagerIntegration.GeneralSettingsComponent";
    std::string_view ClassName() const override { return Name; }

    // All three parameters start without an override: medium quality, no anti-aliasing and 60
    // frames per second.
    std::unique_ptr<QualitySettingProfileParameter> Quality =
        std::make_unique<QualitySettingProfileParameter>(QualitySetting::Medium);
    // The member has the same name as the enum and hides it inside the class, so the value needs
    // the namespace in front.
    std::unique_ptr<MSAASamplesProfileParameter> MSAASamples =
        std::make_unique<MSAASamplesProfileParameter>(ProfileManagerIntegration::MSAASamples::Disabled);
    std::unique_ptr<TargetFPSProfileParameter> TargetFPS =
        std::make_unique<TargetFPSProfileParameter>(ProfileManagerIntegration::TargetFPS::_60);

protected:
    // The visitor gets plain pointers that stay owned by the component; they hold only while the
    // component lives and its parameters are not replaced.
    void VisitParameters(const Performance::ParameterVisitor& visit) override {
        visit("Quality", Quality.get());
        visit("MSAASamples", MSAASamples.get());
        visit("TargetFPS", TargetFPS.get());
    }
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration
