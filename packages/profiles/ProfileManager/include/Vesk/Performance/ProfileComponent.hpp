#pragma once
// A group of profile parameters: a data asset whose parameters are listed by the class
// itself, in declaration order (VisitParameters). A profile lists components; the manager
// keeps one default and one effective component of every component class.
//
// A component class lists every parameter member, null ones included, and walks nested
// plain objects in place (their parameters take the position of the member holding them);
// containers of parameters are not listed:
//
//   void VisitParameters(ParameterVisitor& visit) override {
//       visit("Quality", Quality.get());
//       Nested.VisitParameters(visit);
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Engine/Object.hpp>

#include "Vesk/Performance/ProfileParameter.hpp"

namespace Vesk::Performance {

// Receives a component's parameters in declaration order; parameter may be null.
using ParameterVisitor = std::function<void(std::string_view name, ProfileParameter<>* parameter)>;

class ProfileComponent : public Engine::Object {
public:
    ~ProfileComponent() override;

    // Whether this component takes part when its profile is applied.
    bool Active = true;

    const std::string& DisplayName() const noexcept { return displayName_; }
    // "Namespace.Class", used in messages and profile assets.
    virtual std::string_view ClassName() const = 0;

    // The parameters found when the component was enabled, in declaration order; null
    // entries keep their index.
    std::span<ProfileParameter<>* const> Parameters() const noexcept { return parameters_; }
    // Parameters with their member names, in the same order.
    const std::vector<std::string>& ParameterNames() const noexcept { return parameterNames_; }

    // Copies every parameter of this component whose flag is set (flag and value) into the
    // parameter at the same index of state, a component of the same class.
    virtual void Override(ProfileComponent& state) const;

    void SetAllOverridesTo(bool state);
    static void SetOverridesTo(std::span<ProfileParameter<>* const> parameters, bool state);
    // Calls Release on every parameter.
    void Release();

    // The parameters of a component in declaration order; filter, when given, may reject one.
    static void FindParameters(ProfileComponent* o, std::vector<ProfileParameter<>*>& parameters,
                               const std::function<bool(std::string_view name)>& filter = {});

    // 17, then * 23 + each parameter's hash (null ones skipped).
    std::int32_t GetHashCode() const;

    // A new component of class T, enabled (its parameter list is ready).
    template <typename T>
    static std::shared_ptr<T> CreateInstance() {
        auto component = std::make_shared<T>();
        component->Enable();
        return component;
    }

    // The asset lifecycle: enabling finds the parameters (warning once per null one);
    // disabling tells the parameters; Destroy disables, then releases the parameters.
    void Enable();
    void Disable();

protected:
    ProfileComponent() = default;

    virtual void VisitParameters(const ParameterVisitor& visit) = 0;

    void SetDisplayName(std::string name) { displayName_ = std::move(name); }
    void OnMarkedDestroyed() override;

private:
    std::vector<ProfileParameter<>*> parameters_;
    std::vector<std::string> parameterNames_;
    std::string displayName_;
    bool enabled_ = false;
};

}  // namespace Vesk::Performance
