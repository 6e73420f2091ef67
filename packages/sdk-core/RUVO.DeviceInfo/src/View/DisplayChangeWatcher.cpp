#include "Vesk/RUVO/DeviceInfo/View/DisplayChangeWatcher.hpp"

#include <cmath>

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Screen.hpp>

namespace Vesk::RUVO::DeviceInfo::View {

namespace {

Marshaling_C_API_DeviceInfoDisplayInfo CurrentDisplay() {
    // An unknown density (0 or less) is reported as 0.
    const float dpi = Engine::Screen::dpi();
    const auto density = dpi > 0.0f ? static_cast<std::uint32_t>(std::lround(dpi)) : 0u;
    return Marshaling_C_API_DeviceInfoDisplayInfo{static_cast<std::uint32_t>(Engine::Screen::width()),
                                                  static_cast<std::uint32_t>(Engine::Screen::height()), density, density};
}

bool Same(const Marshaling_C_API_DeviceInfoDisplayInfo& a, const Marshaling_C_API_DeviceInfoDisplayInfo& b) {
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.screenDpiX == b.screenDpiX &&
           a.screenDpiY == b.screenDpiY;
}

}  // namespace

DisplayChangeWatcher& DisplayChangeWatcher::Attach(std::weak_ptr<API::DeviceInfo> module) {
    DisplayChangeWatcher* watcher = nullptr;
    if (Engine::GameObject* const existing = Engine::GameObject::Find(ObjectName)) {
        watcher = existing->GetComponent<DisplayChangeWatcher>();
    }
    if (watcher == nullptr) {
        Engine::GameObject& object = Engine::GameObject::Create(ObjectName);
        Engine::Object::DontDestroyOnLoad(object);
        watcher = &object.AddComponent<DisplayChangeWatcher>();
    }
    watcher->module_ = std::move(module);
    watcher->reported_ = false;
    if (!watcher->library_) {
        try {
            watcher->library_ = ModuleApiBase::Native::NativeLibrary::Load(Native::NativeRuvo::DeviceInfoDllImportName);
            watcher->setDisplay_ = watcher->library_->Symbol<SetDisplay>("ruvo_device_info_standin_set_display");
        } catch (const std::exception& error) {
            Engine::Debug::Log(std::string("DisplayChangeWatcher: the device-information library takes no display feed: ") +
                               error.what());
            watcher->setDisplay_ = nullptr;
        }
    }
    return *watcher;
}

void DisplayChangeWatcher::Update() {
    const std::shared_ptr<API::DeviceInfo> module = module_.lock();
    if (!module || !module->IsNativeInstanceAvailable() || setDisplay_ == nullptr) {
        return;
    }
    const Marshaling_C_API_DeviceInfoDisplayInfo display = CurrentDisplay();
    if (reported_ && Same(display, last_)) {
        return;
    }
    last_ = display;
    reported_ = true;
    setDisplay_(reinterpret_cast<const DeviceInfoModule*>(module->NativeInstancePtr()), display);
}

}  // namespace Vesk::RUVO::DeviceInfo::View
