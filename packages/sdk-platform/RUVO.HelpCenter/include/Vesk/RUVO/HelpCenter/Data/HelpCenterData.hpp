#pragma once
// The help-center module's records, enumerations and callback type.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_HelpCenterOptionalParams;

namespace Vesk::RUVO::HelpCenter::Data {

using Text = std::optional<std::string>;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;

enum class HelpCenterPage : std::int32_t { RUVO_HELP_CENTER_PAGE_MAIN = 0, RUVO_HELP_CENTER_PAGE_DELETE_ACCOUNT = 1 };
enum class HelpCenterBuildType : std::int32_t { RUVO_HELP_CENTER_BUILD_TYPE_QA = 0, RUVO_HELP_CENTER_BUILD_TYPE_LIVE = 1 };

struct HelpCenterAbTest {
    Text Name;
    std::int32_t TestCase = 0;
    HelpCenterAbTest() = default;
    HelpCenterAbTest(Text name, std::int32_t testCase) : Name(std::move(name)), TestCase(testCase) {}
    friend bool operator==(const HelpCenterAbTest&, const HelpCenterAbTest&) = default;
    std::int32_t GetHashCode() const noexcept;
};

struct HelpCenterBoosterInventoryItem {
    std::int32_t Id = 0;
    std::int32_t Amount = 0;
    HelpCenterBoosterInventoryItem() = default;
    HelpCenterBoosterInventoryItem(std::int32_t id, std::int32_t amount) : Id(id), Amount(amount) {}
    friend bool operator==(const HelpCenterBoosterInventoryItem&, const HelpCenterBoosterInventoryItem&) = default;
    std::int32_t GetHashCode() const noexcept;
};

struct HelpCenterOption {
    Text Name;
    Text Value;
    HelpCenterOption() = default;
    HelpCenterOption(Text name, Text value) : Name(std::move(name)), Value(std::move(value)) {}
    friend bool operator==(const HelpCenterOption&, const HelpCenterOption&) = default;
    std::int32_t GetHashCode() const noexcept;
};

template <typename T>
using RecordList = std::optional<std::vector<std::shared_ptr<T>>>;

// The optional context of Show. The field constructor starts the three lists empty; the
// parameterless one leaves them absent, and such a record cannot be written, compared or
// hashed (NullReferenceException) until they are set. A null element is skipped by the
// writer, not by equality or the hash.
struct HelpCenterOptionalParams {
    Text LastLevel;
    std::int32_t GoldBalance = 0;
    RecordList<HelpCenterAbTest> ActiveAbTests;
    RecordList<HelpCenterBoosterInventoryItem> BoosterInventoryItems;
    RecordList<HelpCenterOption> Options;

    HelpCenterOptionalParams() = default;
    HelpCenterOptionalParams(Text lastLevel, std::int32_t goldBalance)
        : LastLevel(std::move(lastLevel)), GoldBalance(goldBalance), ActiveAbTests(std::in_place),
          BoosterInventoryItems(std::in_place), Options(std::in_place) {}

    friend bool operator==(const HelpCenterOptionalParams& left, const HelpCenterOptionalParams& right);
    std::int32_t GetHashCode() const;

    // Lays the record and its three arrays into the allocator (sized, allocated, copied) and
    // answers the 64-byte struct read back from the buffer.
    Marshaling_C_API_HelpCenterOptionalParams AllocAndMarshalToCApiStruct(MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        // A count above 2147483647 throws IndexOutOfRangeException "Array <name> length is out
        // of range. Length: <n>, max length: 2147483647".
        static HelpCenterOptionalParams GetInstanceFromNative(const Marshaling_C_API_HelpCenterOptionalParams& native);
    };
};

using HelpCenterCloseViewCallback = std::function<void()>;

}  // namespace Vesk::RUVO::HelpCenter::Data
