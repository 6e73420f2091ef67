#pragma once
// The exports of libruvo-popup-webview that the binding and the game's window call.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_popup_webview.h"

namespace Vesk::RUVO::PopupWebview::Native {

struct NativeRuvo {
    static constexpr const char* PopupWebviewDllImportName = "libruvo-popup-webview";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_popup_webview_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_popup_webview_free) Free = nullptr;

    static NativeRuvo Load();
};

// The library the window draws from: the front visible page and the player's presses.
struct NativeRuvoHost {
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_popup_webview_host_front_page) FrontPage = nullptr;
    decltype(&::ruvo_popup_webview_host_press) Press = nullptr;

    static NativeRuvoHost Load();
};

}  // namespace Vesk::RUVO::PopupWebview::Native
