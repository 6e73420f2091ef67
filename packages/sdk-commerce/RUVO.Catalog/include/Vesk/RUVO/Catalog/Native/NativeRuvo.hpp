/*
 * Pairs the loaded libruvo-catalog with the two entry points that create and free a catalog
 * instance.
 */
#pragma once
// The exports of libruvo-catalog that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_catalog.h"

namespace Vesk::RUVO::Catalog::Native {

struct NativeRuvo {
    static constexpr const char* CatalogDllImportName = "libruvo-catalog";

    // Keeps the library loaded; the function pointers below are valid only as long as it is.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_catalog_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_catalog_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Catalog::Native
