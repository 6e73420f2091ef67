#include <gmock/gmock.h>
#include "ruvo_help_center.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/HelpCenter/API/HelpCenter.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Vesk::RUVO::HelpCenter::Data;
using Vesk::RUVO::HelpCenter::API::HandlerPtr;
using Vesk::RUVO::HelpCenter::API::HelpCenter;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;

constexpr auto Main = HelpCenterPage::RUVO_HELP_CENTER_PAGE_MAIN;
constexpr auto Qa = HelpCenterBuildType::RUVO_HELP_CENTER_BUILD_TYPE_QA;

class HelpCenterTest : public ::testing::Test {
protected:
    std::string LastShow() const {
        return library.Get<const char* (*)(void*)>("ruvo_help_center_standin_last_show")(
            reinterpret_cast<void*>(module.NativeInstancePtr()));
    }
    bool Close(std::int64_t id) const {
        return library.Get<std::int32_t (*)(void*, std::int64_t)>("ruvo_help_center_standin_close")(
                   reinterpret_cast<void*>(module.NativeInstancePtr()), id) != 0;
    }
    // A destructor body runs before members are destroyed, so the module is disposed while the
    // library object still exists.
    ~HelpCenterTest() override { module.Dispose(); }

    // Must stay declared before the module: members are built in this order and destroyed in
    // reverse, so the library object outlives the module that depends on it.
    TestSupport::StandinLibrary library{"libruvo-help-center"};
    HelpCenter module{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      std::string("1.0"), 7, Qa};
};

TEST_F(HelpCenterTest, ShowHandsTheContextOverDuringTheCallAndEachCloseReachesOnlyItsCallback) {
    auto params = std::make_shared<HelpCenterOptionalParams>(Text("12"), 340);
    params->ActiveAbTests->push_back(std::make_shared<HelpCenterAbTest>(Text("colors"), 2));
    // The null sits between two real entries, so the expected text "colors:2,hint:1" shows that it
    // is dropped without ending the list early.
    params->ActiveAbTests->push_back(nullptr);
    params->ActiveAbTests->push_back(std::make_shared<HelpCenterAbTest>(Text("hint"), 1));
    params->BoosterInventoryItems->push_back(std::make_shared<HelpCenterBoosterInventoryItem>(3, 9));
    params->Options->push_back(std::make_shared<HelpCenterOption>(Text("lang"), std::nullopt));
    int firstCloses = 0;
    int secondCloses = 0;
    HandlerPtr first;
    HandlerPtr second;
    const std::int64_t firstId = module.Show(Main, params, [&] { ++firstCloses; }, first);
    EXPECT_EQ(LastShow(), "page=0 lastLevel=12 gold=340 abTests=colors:2,hint:1 boosters=3:9 options=lang=null");
    const std::int64_t secondId = module.Show(HelpCenterPage::RUVO_HELP_CENTER_PAGE_DELETE_ACCOUNT,
                                              std::make_shared<HelpCenterOptionalParams>(std::nullopt, 0),
                                              [&] { ++secondCloses; }, second);
    EXPECT_EQ(LastShow(), "page=1 lastLevel=null gold=0 abTests= boosters= options=");
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_TRUE(Close(firstId));
    // A second close with the same id runs the callback again, which is why firstCloses ends at 2:
    // a close does not use up the registration.
    EXPECT_TRUE(Close(firstId));
    EXPECT_EQ(firstCloses, 2);
    EXPECT_EQ(secondCloses, 0);
    second->Dispose();
    {
        TestSupport::SafeLogCapture quiet;
        EXPECT_TRUE(Close(secondId));
    }
    EXPECT_EQ(secondCloses, 0);
    first->Dispose();
}

TEST_F(HelpCenterTest, ANullContextThrowsAfterTheHandlerWasHandedOut) {
    HandlerPtr handler;
    EXPECT_THROW(module.Show(Main, nullptr, [] {}, handler), Runtime::NullReferenceException);
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler->Id(), -1);
    handler->Dispose();
    HandlerPtr again;
    // A default-constructed context throws as well, while one built from (std::nullopt, 0) is
    // accepted by Show in the test above, so the two constructors are not interchangeable.
    EXPECT_THROW(module.Show(Main, std::make_shared<HelpCenterOptionalParams>(), [] {}, again),
                 Runtime::NullReferenceException);
    again->Dispose();
}

TEST(HelpCenterRecords, AnEmptyContextIsSixtyFourBytesWithCountsZeroAndPointersAtTheSectionsEnd) {
    const HelpCenterOptionalParams params(Text("x"), -1);
    MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HelpCenterOptionalParams native = params.AllocAndMarshalToCApiStruct(allocator);
    const auto base = reinterpret_cast<const unsigned char*>(allocator.Address());
    // With no elements to write, the array pointers are not null: they point just past the 64-byte
    // struct, where the first element would have gone.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(native.activeAbTests), base + 64);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(native.options), base + 64);
    EXPECT_EQ(native.activeAbTestsCount, 0u);
    EXPECT_EQ(native.boosterInventoryItemsCount, 0u);
    EXPECT_EQ(native.optionsCount, 0u);
    // Each offset is the last four bytes of a 16-byte group: 16 - 4 = 12, up to 64 - 4 = 60. The
    // writer has to zero them itself.
    for (const int padding : {12, 28, 44, 60}) {
        std::uint32_t bytes = 1;
        std::memcpy(&bytes, base + padding, sizeof bytes);
        EXPECT_EQ(bytes, 0u) << "padding at " << padding;
    }
    allocator.Dispose();
}

TEST(HelpCenterRecords, NullElementsAreSkippedAndTheRestSitBackToBack) {
    HelpCenterOptionalParams params(std::nullopt, 5);
    const auto a = std::make_shared<HelpCenterAbTest>(Text("a"), 1);
    const auto b = std::make_shared<HelpCenterAbTest>(Text("b"), 2);
    params.ActiveAbTests = {{a, nullptr, b}};
    MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HelpCenterOptionalParams native = params.AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(native.lastLevel, nullptr);
    ASSERT_EQ(native.activeAbTestsCount, 2u);
    EXPECT_STREQ(native.activeAbTests[1].name, "b");
    // Two entries of 16 bytes each make 32, so the next section starts right after them. Its list
    // is empty, yet its pointer still marks that place.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(native.boosterInventoryItems),
              reinterpret_cast<const unsigned char*>(native.activeAbTests) + 32);
    const HelpCenterOptionalParams back = HelpCenterOptionalParams::MarshalingReader::GetInstanceFromNative(native);
    HelpCenterOptionalParams expected(std::nullopt, 5);
    // The expected record leaves the null out, because a skipped element cannot come back from the
    // native form.
    expected.ActiveAbTests = {{a, b}};
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back.GetHashCode(), expected.GetHashCode());
    allocator.Dispose();
}

TEST(HelpCenterRecords, TheReaderRefusesACountPastTheLargestArrayLengthAsUnsigned) {
    Marshaling_C_API_HelpCenterOptionalParams native{};
    // 0x80000000 is 2147483648, one more than the largest int32. The options pointer stays null,
    // so the count has to be refused before an element is read.
    native.optionsCount = 0x80000000u;
    try {
        (void)HelpCenterOptionalParams::MarshalingReader::GetInstanceFromNative(native);
        FAIL() << "no exception";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array options length is out of range. Length: 2147483648, max length: 2147483647");
    }
}

TEST(HelpCenterModule, ANullInstanceThrowsTheModulesText) {
    TestSupport::StandinLibrary library{"libruvo-help-center"};
    // Arms the failure for the next instantiation, so it has to come before the constructor call
    // below.
    library.Get<void (*)()>("ruvo_help_center_standin_fail_next_instantiate")();
    try {
        HelpCenter module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          std::nullopt, 0, Qa);
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate HelpCenter Module.");
    }
}

}  // namespace
