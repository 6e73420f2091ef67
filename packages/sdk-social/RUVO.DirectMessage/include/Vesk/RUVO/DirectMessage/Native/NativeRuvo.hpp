/*
 * Groups a shared library handle with the instantiate and free entry points, typed from the C
 * header so their signatures follow it. Both pointers start as null.
 */
#pragma once
// The exports of libruvo-direct-message that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_direct_message.h"

namespace Vesk::RUVO::DirectMessage::Native {

struct NativeRuvo {
    static constexpr const char* DirectMessageDllImportName = "libruvo-direct-message";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_direct_message_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_direct_message_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::DirectMessage::Native
