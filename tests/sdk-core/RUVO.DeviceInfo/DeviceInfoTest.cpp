#include <gmock/gmock.h>
#include "ruvo_device_info.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/Screen.hpp>
#include <Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp>
#include <Vesk/RUVO/DeviceInfo/View/DisplayChangeWatcher.hpp>

#include <cstring>

namespace {

using namespace Vesk::RUVO::DeviceInfo;
namespace Marshaling = Vesk::RUVO::ModuleApiBase::Marshaling;

class DeviceInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The switch takes no instance and applies to the whole library. Resetting it here also
        // covers a test that stops halfway.
        library.Get<void (*)(int32_t)>("ruvo_device_info_standin_set_create_null")(0);
        module.Dispose();
    }
    const DeviceInfoModule* Instance() const { return reinterpret_cast<const DeviceInfoModule*>(module.NativeInstancePtr()); }
    // The counters belong to the instance, so they must be read before the module is disposed.
    int32_t Creates() const { return library.Get<int32_t (*)(const DeviceInfoModule*)>("ruvo_device_info_standin_creates")(Instance()); }
    int32_t Frees() const { return library.Get<int32_t (*)(const DeviceInfoModule*)>("ruvo_device_info_standin_frees")(Instance()); }

    // Declared before the module, so it is opened first and, as members are destroyed in reverse,
    // closed last.
    TestSupport::StandinLibrary library{"libruvo-device-info"};
    API::DeviceInfo module{nullptr, nullptr, nullptr, nullptr, nullptr,
                           Data::DeviceSubplatform::RUVO_DEVICE_INFO_SUBPLATFORM_STANDARD};
};

TEST_F(DeviceInfoTest, TheMachinesOwnFactsAreRead) {
    const auto os = module.CreateDeviceOsInfo();
    ASSERT_TRUE(os);
    EXPECT_EQ(os->OsType, Data::DeviceOs::RUVO_DEVICE_OS_LINUX);
    EXPECT_EQ(os->DeviceType, Data::DeviceType::RUVO_DEVICE_TYPE_DESKTOP);
    EXPECT_EQ(os->OsName, std::optional<std::string>("Linux"));
    const auto specific = module.CreateDeviceSpecificInfo();
    ASSERT_TRUE(specific);
    // The amount of memory depends on the machine running the test, so it can only be checked for
    // being above zero.
    EXPECT_GT(specific->RamMemory, 0u);
    EXPECT_EQ(specific->ScreenWidth, 1280u);
    ASSERT_TRUE(specific->LocaleInfo);
    EXPECT_TRUE(specific->LocaleInfo->LanguageIso639);
    EXPECT_GT(module.GetConsumedMemory(), 0u);
    std::uint64_t bytes = 0;
    EXPECT_TRUE(module.GetBytesAvailable(std::string("/"), bytes));
    EXPECT_GT(bytes, 0u);
}

TEST_F(DeviceInfoTest, EachCreateIsFreedOnceAlsoWhenThePointerIsZero) {
    // The first round returns real records and the second null pointers; the counts of creates and
    // frees must be the same in both.
    for (const bool null : {false, true}) {
        library.Get<void (*)(int32_t)>("ruvo_device_info_standin_set_create_null")(null ? 1 : 0);
        const int32_t creates = Creates();
        const int32_t frees = Frees();
        const bool os = module.CreateDeviceOsInfo().has_value();
        const bool specific = module.CreateDeviceSpecificInfo().has_value();
        const bool network = module.CreateDeviceNetworkInfo().has_value();
        const bool sim = module.CreateDeviceSimInfo().has_value();
        EXPECT_EQ(os && specific && network && sim, !null);
        // Together with the line above this means all four agree: every call gives a record in the
        // first round, and none does in the second.
        EXPECT_EQ(os || specific || network || sim, !null);
        EXPECT_EQ(Creates() - creates, 4);
        // Four frees are expected even when each create returned zero, so the binding may not skip
        // the free for a null pointer.
        EXPECT_EQ(Frees() - frees, 4);
    }
}

TEST_F(DeviceInfoTest, GetBytesAvailableWithANullPathPassesZeroAndKeepsTheCallersValue) {
    // 77 marks the caller's value; a failed call must leave it alone and not write a zero.
    std::uint64_t bytes = 77;
    EXPECT_FALSE(module.GetBytesAvailable(std::nullopt, bytes));
    EXPECT_EQ(bytes, 77u);
}

TEST_F(DeviceInfoTest, AResizedDisplayReachesSubscribersUntilTheirHandlerIsDisposed) {
    std::vector<Data::DeviceInfoDisplayInfo> seen;
    API::HandlerPtr handler;
    module.SubscribeToDisplayChange([&](const Data::DeviceInfoDisplayInfo& info) { seen.push_back(info); }, handler);
    const auto setDisplay = library.Get<void (*)(const DeviceInfoModule*, Marshaling_C_API_DeviceInfoDisplayInfo)>(
        "ruvo_device_info_standin_set_display");
    // Four different numbers, so that swapped fields would show up in the comparison.
    setDisplay(Instance(), Marshaling_C_API_DeviceInfoDisplayInfo{800, 600, 120, 121});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Data::DeviceInfoDisplayInfo{800, 600, 120, 121}));
    // The change also has to appear in a newly created record, not only in the notification.
    EXPECT_EQ(module.CreateDeviceSpecificInfo()->ScreenHeight, 600u);
    handler->Dispose();
    setDisplay(Instance(), Marshaling_C_API_DeviceInfoDisplayInfo{1, 2, 3, 4});
    // The second change still happens in the library, but the disposed handler keeps the count at
    // 1.
    EXPECT_EQ(seen.size(), 1u);
}

TEST(DeviceInfoRecords, ALocaleOfNullTextsIsStillReadAsALocale) {
    Marshaling_C_API_DeviceSpecificInfo native{};
    const auto record = Data::DeviceSpecificInfo::MarshalingReader::GetInstance(Marshaling::ToAddress(&native));
    ASSERT_TRUE(record);
    // Null texts do not make the locale itself absent: it is read as a present record with empty
    // optionals.
    ASSERT_TRUE(record->LocaleInfo);
    EXPECT_EQ(*record->LocaleInfo, Data::DeviceLocaleInfo{});
    // Only a zero address means that there is no record.
    EXPECT_FALSE(Data::DeviceSpecificInfo::MarshalingReader::GetInstance(0));
}

TEST(DeviceInfoRecords, ARoamingByteOfTwoReadsTrueAndTrueIsWrittenAsOneWithZeroPadding) {
    Marshaling_C_API_DeviceSimInfo native{};
    // A native byte other than 0 or 1 must still read as true.
    native.networkHasRoaming = 2;
    EXPECT_TRUE(Data::DeviceSimInfo::MarshalingReader::GetInstance(native).NetworkHasRoaming);
    Data::DeviceSimInfo sim;
    sim.NetworkHasRoaming = true;
    sim.OperatorName = "op";
    Marshaling::MultiLevelStructAllocator allocator;
    const auto address = sim.MarshalingAllocMemory(allocator);
    std::uint8_t tail[4];
    // The flag is at offset 52, and three bytes of padding follow it up to 56.
    std::memcpy(tail, static_cast<const std::uint8_t*>(Marshaling::ToPointer(address)) + 52, 4);
    EXPECT_EQ(tail[0], 1);
    EXPECT_EQ(tail[1] | tail[2] | tail[3], 0);
    EXPECT_EQ(Data::DeviceSimInfo::MarshalingReader::GetInstance(address), std::optional<Data::DeviceSimInfo>(sim));
}

TEST(DeviceInfoRecords, ASpecificInfoWrittenAndReadBackIsEqual) {
    Data::DeviceSpecificInfo info;
    info.Manufacturer = "maker";
    info.ScreenWidth = 1920;
    // 2 to the power of 34 is 17179869184, which a field cut to 32 bits would turn into 0.
    info.RamMemory = 1ull << 34;
    info.CpuInfo = "cpu";
    // The last text is left absent, to show that it comes back absent and not as an empty text.
    info.LocaleInfo = Data::DeviceLocaleInfo{"SE", "sv", "sv_SE", std::nullopt};
    Marshaling::MultiLevelStructAllocator allocator;
    const auto address = info.MarshalingAllocMemory(allocator);
    EXPECT_EQ(allocator.BufferSize(), 120);
    const auto back = Data::DeviceSpecificInfo::MarshalingReader::GetInstance(address);
    EXPECT_EQ(back, std::optional<Data::DeviceSpecificInfo>(info));
    EXPECT_EQ(back->GetHashCode(), info.GetHashCode());
}

}  // namespace

namespace {

// The desktop's display feed: the watcher reads the engine's screen each frame.
TEST(DisplayChangeWatcherTest, AResizedWindowReachesDisplaySubscribersOncePerChange) {
    using Vesk::RUVO::DeviceInfo::View::DisplayChangeWatcher;
    // Held by a shared pointer because that is what is handed to the watcher below.
    auto module = std::make_shared<API::DeviceInfo>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    Data::DeviceSubplatform::RUVO_DEVICE_INFO_SUBPLATFORM_STANDARD);
    std::vector<Data::DeviceInfoDisplayInfo> seen;
    API::HandlerPtr handler;
    module->SubscribeToDisplayChange([&](const Data::DeviceInfoDisplayInfo& info) { seen.push_back(info); }, handler);
    DisplayChangeWatcher::Attach(module);
    Engine::Screen::SetResolution(800, 600);
    Engine::Screen::SetDpi(96.0f);
    // Resolution and density are both set before the first step, so they arrive as one change. The
    // second frame sees nothing new and must not notify again.
    Engine::StepFrames(2, 1.0f / 60.0f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Data::DeviceInfoDisplayInfo{800, 600, 96, 96}));
    Engine::Screen::SetResolution(1024, 768);
    Engine::StepFrames(3, 1.0f / 60.0f);
    // Three more frames add one entry, for the single change of resolution.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].ScreenWidth, 1024u);
    EXPECT_EQ(module->CreateDeviceSpecificInfo()->ScreenHeight, 768u);
    // A disposed module is fed nothing.
    handler->Dispose();
    module->Dispose();
    Engine::Screen::SetResolution(640, 480);
    // The loop keeps running after the module is disposed, and the step has to get through without
    // reporting the new size.
    Engine::StepFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(seen.size(), 2u);
    // Later tests in the same process would otherwise start with this loop and this screen size.
    Engine::Reset();
    Engine::Screen::Reset();
}

}  // namespace
