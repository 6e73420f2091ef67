#include <gmock/gmock.h>
#include "ruvo_cloudstorage.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Cloudstorage/API/Cloudstorage.hpp>

#include <cstring>

namespace {

using namespace Vesk::RUVO::Cloudstorage;
namespace Marshaling = Vesk::RUVO::ModuleApiBase::Marshaling;

// Any module with a native instance stands in for the logger and activity provider.
class FakeModule : public Vesk::RUVO::ModuleApiBase::IRuvoModule {
public:
    std::intptr_t NativeInstancePtr() const override { return 0; }
    bool IsNativeInstanceAvailable() const override { return false; }
    void Dispose() override {}
};

// Builds the string from pointer and size, so zero bytes inside a key or value survive.
std::string Text(const CloudstorageKeyvalue& entry, const bool key) {
    return key ? std::string(reinterpret_cast<const char*>(entry.key), entry.keySize)
               : std::string(reinterpret_cast<const char*>(entry.value), entry.valueSize);
}

class CloudstorageTest : public ::testing::Test {
protected:
    void TearDown() override { module.Dispose(); }
    const CloudstorageModule* Instance() const { return reinterpret_cast<const CloudstorageModule*>(module.NativeInstancePtr()); }

    // Declaration order matters: the library is loaded before the module is built and released
    // after it is gone, and the fakes outlive the module that was given their addresses.
    TestSupport::StandinLibrary library{"libruvo-cloudstorage"};
    FakeModule logger;
    FakeModule activity;
    API::Cloudstorage module{&logger, &activity};
};

TEST_F(CloudstorageTest, ValuesSavedUnderAnIndexLoadBackByKeyAndByIndex) {
    module.Save("a", "1", "first");
    // The explicit length keeps the zero byte; a string made from the bare literal would end after
    // "x".
    module.SaveBinary("b", std::string("x\0y", 3), 3, "first");
    module.Save("c", "3", "second");
    char buffer[8] = {};
    std::uint64_t size = 0;
    EXPECT_EQ(module.Load("b", buffer, sizeof buffer, size), RUVO_RESULT_OK);
    // Compares by the reported size, since the value contains a zero and cannot be read as a
    // terminated string.
    EXPECT_EQ(std::string(buffer, size), std::string("x\0y", 3));
    EXPECT_EQ(module.Load("missing", buffer, sizeof buffer, size), RUVO_RESULT_ERROR);
    Data::CloudstorageCollection first = module.LoadIndex("first");
    // "c" was saved under "second", so only "a" and "b" are listed, in the order they were saved.
    ASSERT_EQ(first.GetCloudstorageKeyvalues().size(), 2u);
    EXPECT_EQ(Text(first.GetCloudstorageKeyvalues()[0], true), "a");
    EXPECT_EQ(Text(first.GetCloudstorageKeyvalues()[1], false), std::string("x\0y", 3));
    module.FreeCollection(first);
    Data::CloudstorageCollection all = module.LoadAllData();
    EXPECT_EQ(all.GetCloudstorageKeyvalues().size(), 3u);
    module.FreeCollection(all);
    EXPECT_EQ(library.Get<int32_t (*)(const CloudstorageModule*)>("ruvo_cloudstorage_standin_outstanding")(Instance()), 0);
    // The claimed size of 3 exceeds the two bytes of "ab", and the call must throw instead of
    // reading past them.
    EXPECT_THROW(module.SaveBinary("d", "ab", 3, "i"), Runtime::ArgumentOutOfRangeException);
}

TEST_F(CloudstorageTest, FreeCollectionPassesOneBlockOfSixteenPlus32PerEntryInListOrder) {
    // The expected block sizes are 16, 48 and 112 bytes, which all fit the 256-byte buffer below.
    for (const std::size_t n : {0u, 1u, 3u}) {
        SCOPED_TRACE(n);
        module.ClearData();
        for (std::size_t i = 0; i < n; ++i) {
            module.Save("k" + std::to_string(i), "v", "i");
        }
        Data::CloudstorageCollection collection = module.LoadIndex("i");
        // Copied before the free, because the comparison at the end still needs the list once the
        // collection has given up its block.
        const std::vector<CloudstorageKeyvalue> entries = collection.GetCloudstorageKeyvalues();
        module.FreeCollection(collection);
        EXPECT_EQ(collection.Address(), 0);  // freed after the call
        std::uintptr_t address = 0;
        std::vector<std::uint8_t> bytes(256);
        std::uint64_t size = 0;
        library.Get<void (*)(const CloudstorageModule*, std::uintptr_t*, std::uint8_t*, std::uint64_t, std::uint64_t*)>(
            "ruvo_cloudstorage_standin_last_freed")(Instance(), &address, bytes.data(), bytes.size(), &size);
        ASSERT_EQ(size, 16 + 32 * n);
        CloudstorageCollectionNative header{};
        std::memcpy(&header, bytes.data(), 16);
        EXPECT_EQ(header.keyvaluesCount, n);
        if (n > 0) {
            // The header's pointer must lead to the byte right behind the header, in the original
            // block; the test reads only a copy of it.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(header.keyvalues), address + 16);
        }
        for (std::size_t i = 0; i < n; ++i) {
            CloudstorageKeyvalue entry{};
            // Entry i starts at 16 + 32 * i, so the third one is at byte 80.
            std::memcpy(&entry, bytes.data() + 16 + 32 * i, 32);
            EXPECT_TRUE(Data::SameKeyvalue(entry, entries[i]));
        }
    }
}

TEST(CloudstorageCollectionTest, AnEqualEntryIsAddedOnceAndACountOfZeroReadsNothing) {
    const std::uint8_t key[] = {1};
    Data::CloudstorageCollection collection;
    collection.AddCloudstorageKeyvalue({key, 1, key, 1});
    collection.AddCloudstorageKeyvalue({key, 1, key, 1});
    // Differs from the first entry only in its value size, which is enough to make it a second
    // entry.
    collection.AddCloudstorageKeyvalue({key, 1, key, 0});
    EXPECT_EQ(collection.GetCloudstorageKeyvalues().size(), 2u);
    // Nothing readable lies at 0x10, so a reader that followed the pointer despite the zero count
    // would crash.
    const CloudstorageCollectionNative empty{reinterpret_cast<CloudstorageKeyvalue*>(0x10), 0};
    EXPECT_TRUE(Data::CloudstorageCollection::GetInstance(empty).GetCloudstorageKeyvalues().empty());
    collection.Dispose();  // no block: nothing happens, twice
    collection.Dispose();
}

TEST(CloudstorageCollectionTest, TheThreeBuildersReadTheSameList) {
    const std::uint8_t bytes[] = {'a', 'b'};
    CloudstorageKeyvalue entries[2] = {{bytes, 1, bytes + 1, 1}, {bytes + 1, 1, bytes, 2}};
    const CloudstorageCollectionNative header{entries, 2};
    const auto byValue = Data::CloudstorageCollection::GetInstance(header).GetCloudstorageKeyvalues();
    const auto byAddress = Data::CloudstorageCollection::GetInstance(Marshaling::ToAddress(&header)).GetCloudstorageKeyvalues();
    const auto fromNative = Data::CloudstorageCollection::GetInstanceFromNative(header).GetCloudstorageKeyvalues();
    ASSERT_EQ(byValue.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Data::SameKeyvalue(byValue[i], byAddress[i]));
        EXPECT_TRUE(Data::SameKeyvalue(byValue[i], fromNative[i]));
    }
}

TEST(CloudstorageConstruction, ANullDependencyFailsBeforeTheLibraryIsCalled) {
    FakeModule one;
    EXPECT_THROW(API::Cloudstorage(nullptr, &one), Runtime::NullReferenceException);
    EXPECT_THROW(API::Cloudstorage(&one, nullptr), Runtime::NullReferenceException);
}

}  // namespace
