#pragma once
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::SignInSourceProvider::Data {

using SignInSourceChangedCallback = std::function<void(std::int32_t signInSource)>;

}  // namespace Vesk::RUVO::SignInSourceProvider::Data
