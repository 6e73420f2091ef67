/*
 * Feeds the engine's current screen size and density to the native device-information library,
 * once after each attach and then on every change. Attach finds or creates the component, gives it
 * the module and looks up the library's display function; Update then compares the current display
 * with the last one sent.
 */
#include "Vesk/RUVO/DeviceInfo/View/DisplayChangeWatcher.hpp"

#include <cmath>

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Screen.hpp>

#include "ruvo_device_info.h"

namespace Vesk::RUVO::DeviceInfo::View {

namespace {

Data::DeviceInfoDisplayInfo CurrentDisplay() {
    // An unknown density (0 or less) is reported as 0.
    const float dpi = Engine::Screen::dpi();
    // The sign test comes before the conversion because a negative value would wrap to a huge
    // unsigned number. Halves round away from zero, so 320.5 becomes 321. The engine gives one
    // density, used for both axes.
    const auto density = dpi > 0.0f ? static_cast<std::uint32_t>(std::lround(dpi)) : 0u;
    return Data::DeviceInfoDisplayInfo{static_cast<std::uint32_t>(Engine::Screen::width()),
                                       static_cast<std::uint32_t>(Engine::Screen::height()), density, density};
}

}  // namespace

DisplayChangeWatcher& DisplayChangeWatcher::Attach(std::weak_ptr<API::DeviceInfo> module) {
    DisplayChangeWatcher* watcher = nullptr;
    if (Engine::GameObject* const existing = Engine::GameObject::Find(ObjectName)) {
        watcher = existing->GetComponent<DisplayChangeWatcher>();
    }
    if (watcher == nullptr) {
        Engine::GameObject& object = Engine::GameObject::Create(ObjectName);
        // Keeps the object across scene changes, so the feed does not stop when a scene is
        // unloaded.
        Engine::Object::DontDestroyOnLoad(object);
        watcher = &object.AddComponent<DisplayChangeWatcher>();
    }
    watcher->module_ = std::move(module);
    // A newly attached module has not received a display yet, so the next report must go out even
    // if nothing changed.
    watcher->reported_ = false;
    // The library stays held so that the function pointer remains valid. If loading fails, the
    // next Attach tries again; if only the symbol is missing, the library is already held and the
    // lookup is not repeated.
    if (!watcher->library_) {
        try {
            watcher->library_ = ModuleApiBase::Native::NativeLibrary::Load(API::DeviceInfoDescriptor::LibraryName);
            watcher->setDisplay_ = watcher->library_->Symbol<decltype(&::ruvo_device_info_standin_set_display)>(
                "ruvo_device_info_standin_set_display");
        } catch (const std::exception& error) {
            Engine::Debug::Log(std::string("DisplayChangeWatcher: the device-information library takes no display feed: ") +
                               error.what());
            watcher->setDisplay_ = nullptr;
        }
    }
    return *watcher;
}

void DisplayChangeWatcher::Update() {
    // The lock keeps the module alive until the native call returns.
    const std::shared_ptr<API::DeviceInfo> module = module_.lock();
    // Leaves reported_ untouched, so the display is still sent once the instance becomes
    // available.
    if (!module || !module->IsNativeInstanceAvailable() || setDisplay_ == nullptr) {
        return;
    }
    const Data::DeviceInfoDisplayInfo display = CurrentDisplay();
    if (reported_ && display == last_) {
        return;
    }
    last_ = display;
    reported_ = true;
    setDisplay_(reinterpret_cast<const DeviceInfoModule*>(module->NativeInstancePtr()),
                Marshaling_C_API_DeviceInfoDisplayInfo{display.ScreenWidth, display.ScreenHeight, display.ScreenDpiX,
                                                       display.ScreenDpiY});
}

}  // namespace Vesk::RUVO::DeviceInfo::View
