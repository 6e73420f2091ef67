/*
 * Gathers facts about the machine from uname, sysconf and Linux system files, and serves them
 * through SystemInfo::Values. The machine is read once, on first use, and the result is cached;
 * only its graphics fields change later, through SetGraphicsDevice. A full set of values given to
 * Override hides the cached ones until it is removed.
 */
#include "Engine/SystemInfo.hpp"

#include <algorithm>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace Engine {

namespace {

// "key : value" lines of a /proc file.
std::string ProcField(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Matches by prefix, and the first such line with a colon wins. A line "cpu MHz :
        // 2400.000" gives "2400.000", while a missing file or key gives an empty string.
        if (line.compare(0, key.size(), key) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                const auto start = line.find_first_not_of(" \t", colon + 1);
                return start == std::string::npos ? std::string() : line.substr(start);
            }
        }
    }
    return {};
}

std::string ReadLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// No device: the null renderer's names.
void ApplyGraphicsDevice(SystemInfoValues& values, const std::optional<GraphicsDeviceInfo>& device) {
    if (!device) {
        values.graphicsDeviceName = "Null Device";
        values.graphicsDeviceVendor = "None";
        values.graphicsDeviceVersion = "NULL 1.0 [1.0]";
        values.graphicsDeviceType = "Null";
        values.graphicsMemorySize = 0;
        return;
    }
    values.graphicsDeviceName = device->name;
    values.graphicsDeviceVendor = device->vendor;
    values.graphicsDeviceVersion = device->version;
    values.graphicsDeviceType = device->type;
    // A negative size from the device is reported as 0.
    values.graphicsMemorySize = std::max(0, device->memorySize);
}

SystemInfoValues ReadMachine() {
    SystemInfoValues values;
    // Zero-initialised, so name.machine is an empty string if uname fails and can still be read
    // further down.
    utsname name{};
    if (uname(&name) == 0) {
        values.deviceName = name.nodename;
        values.operatingSystem = std::string(name.sysname) + " " + name.release;
        values.is64Bit = std::string(name.machine).find("64") != std::string::npos;
    }
    std::string model = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    values.deviceModel = model.empty() ? std::string("PC") : model;
    values.deviceUniqueIdentifier = ReadLine("/etc/machine-id");
    values.processorType = ProcField("/proc/cpuinfo", "model name");
    // Some processors have no "model name" field, so the architecture name from uname stands in.
    if (values.processorType.empty()) {
        values.processorType = name.machine;
    }
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; callers get at least 1.
    values.processorCount = count > 0 ? static_cast<int>(count) : 1;
    const std::string mhz = ProcField("/proc/cpuinfo", "cpu MHz");
    // atoi stops at the decimal point, so "2400.000" becomes 2400.
    values.processorFrequency = mhz.empty() ? 0 : std::atoi(mhz.c_str());
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Widened before multiplying so the byte count fits where long is 32 bits. For example,
        // 4194304 pages of 4096 bytes give 16384 megabytes.
        values.systemMemorySize = static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024 * 1024));
    }
    ApplyGraphicsDevice(values, std::nullopt);
    values.deviceType = DeviceType::Desktop;
    return values;
}

SystemInfoValues& Machine() {
    static SystemInfoValues machine = ReadMachine();
    return machine;
}

std::optional<SystemInfoValues>& Overridden() {
    static std::optional<SystemInfoValues> values;
    return values;
}

}  // namespace

const SystemInfoValues& SystemInfo::Values() {
    // An override replaces the whole set, so fields left at their defaults in it are not filled in
    // from the machine.
    if (Overridden()) {
        return *Overridden();
    }
    return Machine();
}

void SystemInfo::SetGraphicsDevice(std::optional<GraphicsDeviceInfo> device) {
    // Writes to the cached machine values, so while an override is in place the change does not
    // show.
    ApplyGraphicsDevice(Machine(), device);
}

void SystemInfo::Override(std::optional<SystemInfoValues> values) { Overridden() = std::move(values); }

void ResetClipboardForTests();

// Engine::Reset: clipboard and system facts back to the machine's.
void ResetServicesForTests() {
    Overridden().reset();
    ResetClipboardForTests();
}

}  // namespace Engine
