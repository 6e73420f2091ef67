#pragma once
// The ordinary text form of a value, as messages show it: the runtime's "{0}" text
// (integers in decimal, invariant numbers such as "0.5" and "1E+20", enumeration names).
#include <Runtime/Format.hpp>

#include <string>

namespace Vesk::Shared::Common::Detail {

template <typename T>
std::string ValueText(const T& value) {
    return Runtime::ToText(value);
}

}  // namespace Vesk::Shared::Common::Detail
