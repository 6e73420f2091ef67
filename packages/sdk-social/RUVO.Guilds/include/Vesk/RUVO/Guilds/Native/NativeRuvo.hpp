#pragma once
// The exports of libruvo-guilds that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_guilds.h"

namespace Vesk::RUVO::Guilds::Native {

struct NativeRuvo {
    static constexpr const char* GuildsDllImportName = "libruvo-guilds";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_guilds_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_guilds_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Guilds::Native
