/*
 * Pairs a shared reference to the downloader library with its instantiate and free functions,
 * whose pointer types are taken from the C header so that they follow its signatures.
 */
#pragma once
// The exports of libruvo-downloader that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_downloader.h"

namespace Vesk::RUVO::Downloader::Native {

struct NativeRuvo {
    static constexpr const char* DownloaderDllImportName = "libruvo-downloader";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_downloader_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_downloader_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Downloader::Native
