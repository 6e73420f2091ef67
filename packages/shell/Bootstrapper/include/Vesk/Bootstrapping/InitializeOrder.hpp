#pragma once
// Ordering declarations of start-up step classes, and the record tools build from them.
//
// A step class names the steps it must follow and precede by overriding
// StartupInitializer::InitializeAfter / InitializeBefore. The runner trusts its list
// order and reads none of this; the records serve tools that check or sort a list.
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Vesk::Bootstrapping {

class StartupInitializer;

// "This step runs after the step class Type."
struct InitializeAfterAttribute {
    std::type_index Type;
};

// "This step runs before the step class Type."
struct InitializeBeforeAttribute {
    std::type_index Type;
};

// The ordering of one step class.
struct StartupInitializerMetadata {
    std::type_index Type;
    std::vector<std::type_index> MustRunAfter;
    std::vector<std::type_index> MustRunBefore;

    // A record of a bare type: both lists empty.
    static StartupInitializerMetadata FromType(std::type_index type);
    template <typename T>
    static StartupInitializerMetadata FromType() {
        return FromType(std::type_index(typeid(T)));
    }

    // The step's concrete type and its class's declarations, in declaration order.
    static StartupInitializerMetadata FromStep(const StartupInitializer& step);
};

}  // namespace Vesk::Bootstrapping
