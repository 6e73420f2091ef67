#pragma once
// The device facts that profile conditions compare. The default provider reads them from
// the engine at each call; the screen density is read once, when it is made.
//
// Codes of this build (profiles store the same codes the provider reports):
//   DeviceType: the engine's DeviceType (Unknown 0, Handheld 1, Console 2, Desktop 3).
//   GraphicsDeviceType: Unknown 0, Null 1 (no renderer), OpenGLES3 2.
//   RuntimePlatform: Unknown 0, LinuxPlayer 1, Android 2.
#include <cstdint>
#include <functional>
#include <string>

#include <Vesk/Performance/TierDetectionModule/Tier.hpp>

namespace Vesk::Performance {

enum class GraphicsDeviceCode : std::int32_t { Unknown = 0, Null = 1, OpenGLES3 = 2 };
enum class RuntimePlatformCode : std::int32_t { Unknown = 0, LinuxPlayer = 1, Android = 2 };

class IDeviceSpecsProvider {
public:
    virtual ~IDeviceSpecsProvider() = default;
    virtual std::int32_t DeviceType() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::int32_t GraphicsDeviceType() const = 0;
    virtual std::string GraphicsDeviceName() const = 0;
    virtual std::int32_t GraphicsMemorySize() const = 0;
    virtual std::int32_t SystemMemorySize() const = 0;
    virtual float ScreenDpi() const = 0;
    virtual ::Tier DeviceTier() const = 0;
    virtual std::int32_t RuntimePlatform() const = 0;
};

class DeviceSpecsProvider final : public IDeviceSpecsProvider {
public:
    // deviceTier is asked at each DeviceTier read (the manager's current tier).
    explicit DeviceSpecsProvider(std::function<::Tier()> deviceTier);

    std::int32_t DeviceType() const override;
    std::string DeviceModel() const override;
    std::int32_t GraphicsDeviceType() const override;
    std::string GraphicsDeviceName() const override;
    std::int32_t GraphicsMemorySize() const override;
    std::int32_t SystemMemorySize() const override;
    float ScreenDpi() const override { return dpi_; }
    ::Tier DeviceTier() const override;
    std::int32_t RuntimePlatform() const override;

    // The density as the Android bridge reports it ((xdpi + ydpi) / 2); where there is no
    // bridge, the screen's own density.
    static float ReadScreenDpi();

private:
    std::function<::Tier()> deviceTier_;
    float dpi_ = 0.0f;
};

}  // namespace Vesk::Performance
