#pragma once
// Thrown when a container cannot hand out what was asked of it: no binding, more than one,
// a binding without a source, or a circular dependency. The text names the type and id.
#include "Runtime/Exceptions.hpp"

namespace Di {

class ResolveException : public Runtime::InvalidOperationException {
public:
    using Runtime::InvalidOperationException::InvalidOperationException;
};

}  // namespace Di
