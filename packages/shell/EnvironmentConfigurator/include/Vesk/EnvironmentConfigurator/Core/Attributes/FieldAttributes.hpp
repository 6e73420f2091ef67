#pragma once
// Field markers of configuration assets, read by editor-side validation and environment
// tools. A configuration class lists its marked fields by name, for example
//   static constexpr EnvironmentIndependentAttribute buildIdMarker{"buildId"};
namespace Vesk::EnvironmentConfigurator::Core::Attributes {

// The field's value is the same in every environment.
struct EnvironmentIndependentAttribute {
    const char* field = nullptr;
};

// The field must be set.
struct RequiredAttribute {
    const char* field = nullptr;
};

// The field must not be zero.
struct RequiredNonZeroAttribute {
    const char* field = nullptr;
};

}  // namespace Vesk::EnvironmentConfigurator::Core::Attributes
