#pragma once
#include <functional>

namespace Vesk::Shared::Common {

class ObjectExtensions {
public:
    // Calls modifier on a copy of target and returns target. A shared object (a
    // pointer) is changed through the copy; a value is returned as it was given.
    template <typename T, typename Modifier>
    static T With(const T& target, Modifier modifier) {
        T copy = target;
        std::invoke(modifier, copy);
        return target;
    }
};

}  // namespace Vesk::Shared::Common
