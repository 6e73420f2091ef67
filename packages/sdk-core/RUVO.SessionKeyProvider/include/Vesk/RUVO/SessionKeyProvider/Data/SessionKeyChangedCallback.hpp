#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Vesk::RUVO::SessionKeyProvider::Data {

// The new key; absent when the library has none.
using SessionKeyChangedCallback = std::function<void(const std::optional<std::string>& sessionKey)>;

}  // namespace Vesk::RUVO::SessionKeyProvider::Data
