/*
 * Keeps the instantiate and free entry points beside a shared reference to their library object;
 * both pointers start as null, so a default-constructed value cannot be called through.
 */
#pragma once
// The exports of libruvo-inventory that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_inventory.h"

namespace Vesk::RUVO::Inventory::Native {

struct NativeRuvo {
    static constexpr const char* InventoryDllImportName = "libruvo-inventory";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_inventory_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_inventory_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Inventory::Native
