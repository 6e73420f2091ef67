#pragma once
// The forced game update module's block, callback types and id, declared for a build that
// has the module; this one has no library behind them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vesk::RUVO::ForcedGameUpdate::Data {

struct ForcedGameUpdateState {
    void* impl;
    void* internalRuvoData;
};

using Marshaling_C_API_ForcedGameUpdateCallback = void (*)(const char* redirectUrl, void* userData);
using ForcedGameUpdateRegisterCallbackDelegate = std::int64_t (*)(ForcedGameUpdateState state,
                                                                  Marshaling_C_API_ForcedGameUpdateCallback callback,
                                                                  void* userData);

struct ForcedGameUpdateApi {
    ForcedGameUpdateRegisterCallbackDelegate register_callback;
};

struct ForcedGameUpdateModule {
    ForcedGameUpdateState state;
    ForcedGameUpdateApi api;
};

using ForcedGameUpdateCallback = std::function<void(std::optional<std::string> redirectUrl)>;

static_assert(sizeof(ForcedGameUpdateModule) == 24);
static_assert(offsetof(ForcedGameUpdateModule, api) == 16);

}  // namespace Vesk::RUVO::ForcedGameUpdate::Data
