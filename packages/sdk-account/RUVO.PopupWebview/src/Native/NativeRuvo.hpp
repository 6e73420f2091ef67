/*
 * Binds the two host functions of the popup library to typed pointers, so the window can poll the
 * front page and report presses.
 */
#pragma once
// The exports of libruvo-popup-webview that the game's window calls: the front visible
// page and the player's presses.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "Vesk/RUVO/PopupWebview/API/PopupWebview.hpp"
#include "ruvo_popup_webview.h"

namespace Vesk::RUVO::PopupWebview::Native {

struct NativeRuvoHost {
    // Shares ownership of the loaded library; the function pointers below are usable only while it
    // stays loaded, so keep them together.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_popup_webview_host_front_page) FrontPage = nullptr;
    decltype(&::ruvo_popup_webview_host_press) Press = nullptr;

    // Loads the library first, since both symbols are looked up in it.
    static NativeRuvoHost Load() {
        NativeRuvoHost host;
        host.library = ModuleApiBase::Native::NativeLibrary::Load(API::PopupWebviewDescriptor::LibraryName);
        host.FrontPage = host.library->Symbol<decltype(&::ruvo_popup_webview_host_front_page)>(
            "ruvo_popup_webview_host_front_page");
        host.Press =
            host.library->Symbol<decltype(&::ruvo_popup_webview_host_press)>("ruvo_popup_webview_host_press");
        return host;
    }
};

}  // namespace Vesk::RUVO::PopupWebview::Native
