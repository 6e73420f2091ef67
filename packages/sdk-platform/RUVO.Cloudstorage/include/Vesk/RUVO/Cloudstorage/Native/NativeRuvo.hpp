/*
 * Pairs the two typed export pointers with the shared library they come from, so that whoever
 * holds the struct also holds the library.
 */
#pragma once
// The exports of libruvo-cloudstorage that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_cloudstorage.h"

namespace Vesk::RUVO::Cloudstorage::Native {

struct NativeRuvo {
    static constexpr const char* CloudstorageDllImportName = "libruvo-cloudstorage";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    // The type is taken from the C header, so a changed signature shows up when compiling.
    decltype(&::ruvo_cloudstorage_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_cloudstorage_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Cloudstorage::Native
