#pragma once
// Facts about the machine, read once from the system (uname, /proc, sysconf).
// Tests replace them with Override.
#include <optional>
#include <string>

namespace Engine {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

struct SystemInfoValues {
    std::string deviceModel;
    std::string deviceName;
    std::string deviceUniqueIdentifier;
    DeviceType deviceType = DeviceType::Desktop;
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 1;
    int processorFrequency = 0;  // MHz
    int systemMemorySize = 0;    // MB
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    std::string graphicsDeviceType;
    int graphicsMemorySize = 0;  // MB
    int graphicsShaderLevel = 0;  // 0 until a renderer reports its level
    bool graphicsMultiThreaded = false;
    bool is64Bit = true;
};

// What a renderer reads from its graphics context. Memory is 0 where the driver does
// not say.
struct GraphicsDeviceInfo {
    std::string name;
    std::string vendor;
    std::string version;
    std::string type;
    int memorySize = 0;  // MB
};

class SystemInfo {
public:
    static const SystemInfoValues& Values();
    // Replaces every value (tests). Engine::Reset drops the override.
    static void Override(std::optional<SystemInfoValues> values);

    // The graphics fields of the machine's values, set by a renderer once it has a
    // context; nullopt (the renderer gone) returns them to the null device. Kept across
    // Engine::Reset, as the device outlives it; an Override still hides them.
    static void SetGraphicsDevice(std::optional<GraphicsDeviceInfo> device);

    static const std::string& deviceModel() { return Values().deviceModel; }
    static const std::string& deviceName() { return Values().deviceName; }
    static const std::string& deviceUniqueIdentifier() { return Values().deviceUniqueIdentifier; }
    static DeviceType deviceType() { return Values().deviceType; }
    static const std::string& operatingSystem() { return Values().operatingSystem; }
    static const std::string& processorType() { return Values().processorType; }
    static int processorCount() { return Values().processorCount; }
    static int processorFrequency() { return Values().processorFrequency; }
    static int systemMemorySize() { return Values().systemMemorySize; }
    static const std::string& graphicsDeviceName() { return Values().graphicsDeviceName; }
    static const std::string& graphicsDeviceVendor() { return Values().graphicsDeviceVendor; }
    static const std::string& graphicsDeviceVersion() { return Values().graphicsDeviceVersion; }
    static const std::string& graphicsDeviceType() { return Values().graphicsDeviceType; }
    static int graphicsMemorySize() { return Values().graphicsMemorySize; }
    static int graphicsShaderLevel() { return Values().graphicsShaderLevel; }
    static bool graphicsMultiThreaded() { return Values().graphicsMultiThreaded; }
};

}  // namespace Engine
