/*
 * Builds ordering records for tools, either empty for a bare type or filled from the declarations
 * a step instance returns.
 */
#include "Vesk/Bootstrapping/InitializeOrder.hpp"

#include "Vesk/Bootstrapping/StartupInitializer.hpp"

namespace Vesk::Bootstrapping {

StartupInitializerMetadata StartupInitializerMetadata::FromType(std::type_index type) {
    return StartupInitializerMetadata{type, {}, {}};
}

StartupInitializerMetadata StartupInitializerMetadata::FromStep(const StartupInitializer& step) {
    // typeid of a reference to a polymorphic class yields the concrete class, not
    // StartupInitializer.
    StartupInitializerMetadata metadata{std::type_index(typeid(step)), {}, {}};
    for (const InitializeAfterAttribute& after : step.InitializeAfter()) {
        metadata.MustRunAfter.push_back(after.Type);
    }
    for (const InitializeBeforeAttribute& before : step.InitializeBefore()) {
        metadata.MustRunBefore.push_back(before.Type);
    }
    return metadata;
}

}  // namespace Vesk::Bootstrapping
