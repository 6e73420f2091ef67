/*
 * Raises the errors with which SignalBase refuses an empty listener and a weak registration whose
 * delegate is not weak.
 */
#include <Runtime/Exceptions.hpp>

#include "vesk/Signals/SignalBase.hpp"

namespace vesk::Signals::Detail {

void ThrowNullListener() {
    throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

void ThrowStaticMethod() { throw Runtime::ArgumentException("Static Methods not supported. Use AddListener instead"); }

}  // namespace vesk::Signals::Detail
