#pragma once
// Feeds the window's display to the device-information library on a desktop. A device's
// library watches its display itself; here the window is the display, so this component
// reads the engine's screen every frame and, when its size or density changed, hands the
// new values to the library's display feed ("ruvo_device_info_standin_set_display"), which
// tells the display-change subscribers. A library without that entry gets no feed.
//
//   DisplayChangeWatcher::Attach(deviceInfo);   // once; the watcher outlives scene changes
//
// The watcher holds the module weakly: once it is disposed or gone, nothing is fed.
#include <memory>

#include <Engine/Behaviour.hpp>

#include "Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp"

namespace Vesk::RUVO::DeviceInfo::View {

class DisplayChangeWatcher final : public Engine::Behaviour {
public:
    static constexpr const char* ObjectName = "[RUVO] Display";

    // The watcher's persistent object, made on the first call; a later call watches `module`.
    static DisplayChangeWatcher& Attach(std::weak_ptr<API::DeviceInfo> module);

    void Update() override;

private:
    std::weak_ptr<API::DeviceInfo> module_;
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library_;
    // The library's display feed; null when it has none.
    void (*setDisplay_)(const ::DeviceInfoModule*, ::Marshaling_C_API_DeviceInfoDisplayInfo) = nullptr;
    Data::DeviceInfoDisplayInfo last_{};
    bool reported_ = false;
};

}  // namespace Vesk::RUVO::DeviceInfo::View
