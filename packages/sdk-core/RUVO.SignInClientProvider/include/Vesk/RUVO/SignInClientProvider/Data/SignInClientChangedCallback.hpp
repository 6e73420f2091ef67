#pragma once
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::SignInClientProvider::Data {

using SignInClientChangedCallback = std::function<void(std::int32_t signInClient)>;

}  // namespace Vesk::RUVO::SignInClientProvider::Data
