#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/HealthMonitor/API/HealthMonitor.hpp>

#include <array>
#include <cstring>

namespace {

using Vesk::RUVO::HealthMonitor::API::HealthMonitor;
using Vesk::RUVO::HealthMonitor::Data::HealthMonitorConfig;
using Vesk::RUVO::HealthMonitor::Data::HealthMonitorConstants;

std::unique_ptr<HealthMonitor> Make(const std::optional<HealthMonitorConfig>& config) {
    // The fifteen dependencies are all missing; the configuration is the last argument and the one
    // thing these tests vary.
    return std::make_unique<HealthMonitor>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, config);
}

std::array<uint8_t, 16> ConfigBytes(const TestSupport::StandinLibrary& library, const HealthMonitor& module) {
    // Eight bytes hold the interval, one the flag and seven are padding.
    std::array<uint8_t, 16> bytes{};
    library.Get<void (*)(const HealthMonitorModule*, uint8_t*)>("ruvo_health_monitor_standin_config_bytes")(
        reinterpret_cast<const HealthMonitorModule*>(module.NativeInstancePtr()), bytes.data());
    return bytes;
}

// The registry's configuration: the run configuration's interval and the performance
// monitor off reach the library as 300000 and a zero byte, padding zeroed.
TEST(HealthMonitorTest, TheRegistrysConfigurationReachesTheLibraryAs300000AndAZeroByte) {
    TestSupport::StandinLibrary library{"libruvo-health-monitor"};
    auto module = Make(HealthMonitorConfig(300000, false));
    std::array<uint8_t, 16> expected{};
    const int64_t interval = 300000;
    // Copying the integer gives the machine's own byte order. On a little-endian one, 300000
    // (0x493E0) starts with e0 93 04, and the bytes after it stay zero.
    std::memcpy(expected.data(), &interval, sizeof interval);
    EXPECT_EQ(ConfigBytes(library, *module), expected);
    module->Dispose();

    auto enabled = Make(HealthMonitorConfig(-1, true));
    const auto bytes = ConfigBytes(library, *enabled);
    // The sign of -1 fills all eight interval bytes, and true is exactly 1.
    EXPECT_THAT(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                ::testing::ElementsAre(0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0));
    enabled->Dispose();
}

TEST(HealthMonitorTest, AMissingConfigurationFailsBeforeTheNativeCall) {
    TestSupport::StandinLibrary library{"libruvo-health-monitor"};
    // Setting the failure first turns it into a probe: had the call without a configuration
    // reached the library, it would have used the failure up, and the second Make would succeed.
    library.Get<void (*)()>("ruvo_health_monitor_standin_fail_next_instantiate")();
    EXPECT_THROW(Make(std::nullopt), Runtime::ArgumentNullException);
    // The failure knob was not used up: the library was never called.
    EXPECT_THAT([] { Make(HealthMonitorConfig()); },
                ::testing::ThrowsMessage<std::exception>(::testing::StrEq("Unable to instantiate HealthMonitor Module.")));
}

TEST(HealthMonitorConfigTest, EqualConfigurationsHaveTheSameHash) {
    const HealthMonitorConfig a(300000, false);
    // The named default is 300000 with the flag off. It differs from a default-constructed
    // configuration, which is 0 and off, as the last check shows.
    const HealthMonitorConfig b = HealthMonitorConstants::HealthMonitorDefaultConfig();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // ((2 * 397) ^ 300000) * 397 ^ 0, in wrapping 32-bit arithmetic.
    EXPECT_EQ(a.GetHashCode(), static_cast<int32_t>(((2u * 397u) ^ 300000u) * 397u));
    EXPECT_NE(a, HealthMonitorConfig(300000, true));
    EXPECT_EQ(HealthMonitorConfig(), HealthMonitorConfig(0, false));
}

}  // namespace
