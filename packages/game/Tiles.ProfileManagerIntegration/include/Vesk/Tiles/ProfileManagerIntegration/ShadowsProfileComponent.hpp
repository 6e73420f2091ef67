/*
 * Defines a profile component that holds one parameter, the main light's shadow type. The
 * component owns the parameter, and VisitParameters lends it to a visitor under its name.
 */
#pragma once
// How the scene's main light casts shadows.
#include <memory>
#include <string_view>

#include <Engine/LightShadows.hpp>
#include <Vesk/Performance/ProfileComponent.hpp>
#include <Vesk/Performance/ProfileParameter.hpp>

namespace Vesk::Tiles::ProfileManagerIntegration {

class ShadowTypeProfileParameter : public Performance::ProfileParameter<Engine::LightShadows> {
public:
    explicit ShadowTypeProfileParameter(const Engine::LightShadows value, const bool overrideState = false)
        : ProfileParameter<Engine::LightShadows>(value, overrideState) {}

    // None 0, Hard 1 or Soft 2.
    void ReadValue(const nlohmann::json& value, std::string_view where) override;
};

class ShadowsProfileComponent : public Performance::ProfileComponent {
public:
    // Static, so the name can be read without an instance; ClassName gives the same text through
    // the base class.
    static constexpr std::string_view Name = "Vesk.Tiles.ProfileManagerIntegration.ShadowsProfileComponent";
    std::string_view ClassName() const override { return Name; }

    // Holds Soft, with its override state false, until something sets it otherwise.
    std::unique_ptr<ShadowTypeProfileParameter> ShadowType =
        std::make_unique<ShadowTypeProfileParameter>(Engine::LightShadows::Soft);

protected:
    void VisitParameters(const Performance::ParameterVisitor& visit) override { visit("ShadowType", ShadowType.get()); }
};

}  // namespace Vesk::Tiles::ProfileManagerIntegration
