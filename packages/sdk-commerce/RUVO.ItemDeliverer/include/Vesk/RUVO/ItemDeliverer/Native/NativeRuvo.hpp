/*
 * Pairs the library's instantiate and free function pointers with a shared handle to the library
 * they belong to; both pointers stay null until they are assigned.
 */
#pragma once
// The exports of libruvo-item-deliverer that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_item_deliverer.h"

namespace Vesk::RUVO::ItemDeliverer::Native {

struct NativeRuvo {
    static constexpr const char* ItemDelivererDllImportName = "libruvo-item-deliverer";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_item_deliverer_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_item_deliverer_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::ItemDeliverer::Native
