#include "Vesk/Performance/ProfileCondition/DeviceSpecsProvider.hpp"

#include <Android/DisplayMetrics.hpp>
#include <Engine/Screen.hpp>
#include <Engine/SystemInfo.hpp>

namespace Vesk::Performance {

DeviceSpecsProvider::DeviceSpecsProvider(std::function<::Tier()> deviceTier)
    : deviceTier_(std::move(deviceTier)), dpi_(ReadScreenDpi()) {}

float DeviceSpecsProvider::ReadScreenDpi() {
    if (const std::optional<Android::DisplayMetrics> metrics = Android::ActivityBridge::GetDisplayMetrics()) {
        return (metrics->xdpi + metrics->ydpi) * 0.5f;
    }
    return Engine::Screen::dpi();
}

std::int32_t DeviceSpecsProvider::DeviceType() const {
    return static_cast<std::int32_t>(Engine::SystemInfo::deviceType());
}

std::string DeviceSpecsProvider::DeviceModel() const { return Engine::SystemInfo::deviceModel(); }

std::int32_t DeviceSpecsProvider::GraphicsDeviceType() const {
    const std::string& type = Engine::SystemInfo::graphicsDeviceType();
    if (type == "Null") {
        return static_cast<std::int32_t>(GraphicsDeviceCode::Null);
    }
    if (type == "OpenGLES3") {
        return static_cast<std::int32_t>(GraphicsDeviceCode::OpenGLES3);
    }
    return static_cast<std::int32_t>(GraphicsDeviceCode::Unknown);
}

std::string DeviceSpecsProvider::GraphicsDeviceName() const { return Engine::SystemInfo::graphicsDeviceName(); }

std::int32_t DeviceSpecsProvider::GraphicsMemorySize() const { return Engine::SystemInfo::graphicsMemorySize(); }

std::int32_t DeviceSpecsProvider::SystemMemorySize() const { return Engine::SystemInfo::systemMemorySize(); }

::Tier DeviceSpecsProvider::DeviceTier() const { return deviceTier_ ? deviceTier_() : ::Tier::None; }

std::int32_t DeviceSpecsProvider::RuntimePlatform() const {
#if defined(__ANDROID__)
    return static_cast<std::int32_t>(RuntimePlatformCode::Android);
#elif defined(__linux__)
    return static_cast<std::int32_t>(RuntimePlatformCode::LinuxPlayer);
#else
    return static_cast<std::int32_t>(RuntimePlatformCode::Unknown);
#endif
}

}  // namespace Vesk::Performance
