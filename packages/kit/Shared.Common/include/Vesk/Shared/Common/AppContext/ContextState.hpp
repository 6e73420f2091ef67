/*
 * Defines the stages of a context's life and registers a text name for each, so enum helpers can
 * turn a state into text.
 */
#pragma once
#include <Runtime/EnumTraits.hpp>

#include <cstdint>

namespace Vesk::Shared::Common::AppContextNs {

enum class ContextState : std::int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2, Disposed = 3 };

}  // namespace Vesk::Shared::Common::AppContextNs

// The names are listed by hand, so a new state needs its pair here too.
RUNTIME_ENUM_NAMES(Vesk::Shared::Common::AppContextNs::ContextState,
                   {Vesk::Shared::Common::AppContextNs::ContextState::NotInitialized, "NotInitialized"},
                   {Vesk::Shared::Common::AppContextNs::ContextState::Initializing, "Initializing"},
                   {Vesk::Shared::Common::AppContextNs::ContextState::Initialized, "Initialized"},
                   {Vesk::Shared::Common::AppContextNs::ContextState::Disposed, "Disposed"});
