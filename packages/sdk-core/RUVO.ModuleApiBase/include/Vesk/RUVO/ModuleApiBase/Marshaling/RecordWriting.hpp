#pragma once
// The record writer that the catalog, inventory and item-delivery records share: the sizing
// pass, the copy pass and one buffer, the array form, the reader's forms and the count rules
// of lists. A record supplies CreateNative, CalculateLists, CopyLists and FromNative; the
// writer runs them in the fixed order.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordLists.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

// A record list as the records hold it: a null element is skipped by the writer.
template <typename Record>
using RecordList = std::vector<std::optional<Record>>;

// Thrown where a required field, list or list element is absent.
[[noreturn]] inline void ThrowNullReference() {
    throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

template <typename T>
const T& Required(const std::optional<T>& field) {
    if (!field) {
        ThrowNullReference();
    }
    return *field;
}

// A required field compared the way the left record compares it: absent on the left is a
// caller error, absent only on the right is unequal.
template <typename T>
bool RequiredEquals(const std::optional<T>& left, const std::optional<T>& right) {
    const T& value = Required(left);
    return right && value == *right;
}

template <typename Record>
class RecordWriter {
public:
    using Native = typename Record::Native;
    explicit RecordWriter(const Record& source) : source_(&source) {}

    void CalculateMemoryBase(MultiLevelStructAllocator& allocator) const {
        allocator.CalculateBufferSection<Native>(source_);
    }
    void CalculateMemory(MultiLevelStructAllocator& allocator, const bool calculateBase) const {
        if (calculateBase) {
            CalculateMemoryBase(allocator);
        }
        source_->CalculateLists(allocator);
    }
    Native CreateNativeBase(MultiLevelStructAllocator& allocator) const { return source_->CreateNative(allocator); }
    void CopyPointees(MultiLevelStructAllocator& allocator) const { source_->CopyLists(allocator); }
    void CopyMemory(const NativeAddress address, MultiLevelStructAllocator& allocator) const {
        MemoryTransfer::Write(CreateNativeBase(allocator), address);
        CopyPointees(allocator);
    }
    void CopyMemory(MultiLevelStructAllocator& allocator) const { CopyMemory(allocator.GetAddress(source_), allocator); }
    // The record laid out in the allocator and its C struct read back (valid until the
    // allocator is disposed).
    Native AllocAndMarshalToCApiStruct(MultiLevelStructAllocator& allocator) const {
        return MemoryTransfer::Read<Native>(source_->MarshalingAllocMemory(allocator));
    }

private:
    const Record* source_;
};

// Sizing pass, Alloc and copy pass of one record; the buffer's address.
template <typename Record>
NativeAddress AllocRecord(const Record& record, MultiLevelStructAllocator& allocator) {
    const RecordWriter<Record> writer(record);
    writer.CalculateMemory(allocator, true);
    allocator.Alloc();
    writer.CopyMemory(allocator);
    return allocator.Address();
}

// An array of distinct records as one C array: every record's own section first, then
// their lists in array order, then the copy passes.
template <typename Record>
NativeAddress AllocRecordArray(const std::vector<Record>& array, MultiLevelStructAllocator& allocator) {
    for (const Record& element : array) {
        RecordWriter<Record>(element).CalculateMemoryBase(allocator);
    }
    for (const Record& element : array) {
        RecordWriter<Record>(element).CalculateMemory(allocator, false);
    }
    allocator.Alloc();
    for (const Record& element : array) {
        RecordWriter<Record>(element).CopyMemory(allocator);
    }
    return allocator.Address();
}

// The reader's common forms: null for address 0, and `count` consecutive structs.
template <typename Record>
std::optional<Record> ReadRecordAt(const NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    return Record::FromNative(MemoryTransfer::Read<typename Record::Native>(address));
}

template <typename Record>
std::vector<Record> ReadRecordArray(const NativeAddress address, const std::int32_t count) {
    std::vector<Record> records;
    if (count <= 0) {
        return records;
    }
    for (const auto& native :
         MemoryTransfer::ReadArray<typename Record::Native>(address, count)) {
        records.push_back(Record::FromNative(native));
    }
    return records;
}

namespace Lists {

inline std::string RangeText(const std::string_view cFieldName, const std::int64_t count) {
    return "Array " + std::string(cFieldName) + " length is out of range. Length: " + std::to_string(count) +
           ", max length: " + std::to_string(std::numeric_limits<std::int32_t>::max());
}

// The number of elements the writer lays out; one past what a signed 32-bit count holds is refused.
template <typename Element>
std::int32_t WrittenCount(const std::vector<Element>& list, const std::string_view cFieldName) {
    std::int64_t count = 0;
    for (const auto& element : list) {
        if (element) {
            ++count;
        }
    }
    if (count > std::numeric_limits<std::int32_t>::max()) {
        throw Runtime::IndexOutOfRangeException(RangeText(cFieldName, count));
    }
    return static_cast<std::int32_t>(count);
}

template <typename Record>
void Calculate(MultiLevelStructAllocator& allocator, const RecordList<Record>& list) {
    allocator.CalculateBufferSectionForArray<typename Record::Native>(&list, CountPresent(list));
    for (const auto& element : list) {
        if (element) {
            RecordWriter<Record>(*element).CalculateMemory(allocator, false);
        }
    }
}

template <typename Record>
void Copy(MultiLevelStructAllocator& allocator, const RecordList<Record>& list) {
    std::int32_t index = 0;
    for (const auto& element : list) {
        if (element) {
            RecordWriter<Record>(*element).CopyMemory(
                allocator.GetAddressInArray<typename Record::Native>(&list, index++), allocator);
        }
    }
}

template <typename Record>
typename Record::Native* Address(const MultiLevelStructAllocator& allocator, const RecordList<Record>& list) {
    return static_cast<typename Record::Native*>(ToPointer(allocator.GetAddress(&list)));
}

// `count` C structs at `pointer`; a negative count is refused before anything is read.
template <typename Record>
RecordList<Record> Read(const typename Record::Native* pointer, const std::int32_t count,
                        const std::string_view cFieldName) {
    if (count < 0) {
        throw Runtime::IndexOutOfRangeException(RangeText(cFieldName, count));
    }
    RecordList<Record> list;
    list.reserve(static_cast<std::size_t>(count));
    for (Record& record : ReadRecordArray<Record>(ToAddress(pointer), count)) {
        list.emplace_back(std::move(record));
    }
    return list;
}

// Folds every element's hash; the elements are required, so a null one is refused.
template <typename Record>
void Hash(RecordHash& hash, const RecordList<Record>& list) {
    for (const auto& element : list) {
        if (!element) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        hash.Add(element->GetHashCode());
    }
}

// Folds every element's hash, a null element as 0.
template <typename Record>
void HashNullAsZero(RecordHash& hash, const RecordList<Record>& list) {
    for (const auto& element : list) {
        hash.Add(element ? element->GetHashCode() : 0);
    }
}

// Equal counts, then element i of the left list against element i of the right one; the
// first unequal pair ends the comparison.
template <typename Record>
bool Equal(const RecordList<Record>& left, const RecordList<Record>& right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!RequiredEquals(left[i], right[i])) {
            return false;
        }
    }
    return true;
}

// A list of plain 64-bit values: every entry is laid out, none is skipped.
inline std::int32_t WrittenCount(const std::vector<std::int64_t>& list, const std::string_view cFieldName) {
    if (list.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw Runtime::IndexOutOfRangeException(RangeText(cFieldName, static_cast<std::int64_t>(list.size())));
    }
    return static_cast<std::int32_t>(list.size());
}

inline void Calculate(MultiLevelStructAllocator& allocator, const std::vector<std::int64_t>& list,
                      const std::string_view cFieldName) {
    allocator.CalculateBufferSectionForArray<std::int64_t>(&list, WrittenCount(list, cFieldName));
}

inline void Copy(MultiLevelStructAllocator& allocator, const std::vector<std::int64_t>& list) {
    std::int32_t index = 0;
    for (const std::int64_t value : list) {
        MemoryTransfer::Write(value, allocator.GetAddressInArray<std::int64_t>(&list, index++));
    }
}

inline std::int64_t* Address(const MultiLevelStructAllocator& allocator, const std::vector<std::int64_t>& list) {
    return static_cast<std::int64_t*>(ToPointer(allocator.GetAddress(&list)));
}

inline std::vector<std::int64_t> Read(const std::int64_t* pointer, const std::int32_t count,
                                      const std::string_view cFieldName) {
    if (count < 0) {
        throw Runtime::IndexOutOfRangeException(RangeText(cFieldName, count));
    }
    return MemoryTransfer::ReadArray<std::int64_t>(ToAddress(pointer),
                                                                             count);
}

inline void Hash(RecordHash& hash, const std::vector<std::int64_t>& list) {
    for (const std::int64_t value : list) {
        hash.Add(RecordHash::Of(value));
    }
}

inline const char* Text(MultiLevelStructAllocator& allocator, const std::optional<std::string>& text) {
    return static_cast<const char*>(ToPointer(allocator.StringToPtr(text)));
}

inline std::optional<std::string> TextAt(const char* pointer) {
    return IntPtrExtensions::AsString(ToAddress(pointer));
}

}  // namespace Lists

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

// The members every such record offers beside its fields: its writer, the one-buffer
// layout, the reader and the array extension.
template <typename Derived, typename NativeStruct>
class RecordBase {
public:
    using Native = NativeStruct;

    RecordWriter<Derived> MarshalingWriter() const { return RecordWriter<Derived>(Self()); }
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const { return AllocRecord(Self(), allocator); }
    bool Equals(const Derived& other) const { return Self() == other; }

    struct MarshalingReader {
        static Derived GetInstanceFromNative(const NativeStruct& native) { return Derived::FromNative(native); }
        static Derived GetInstance(const NativeStruct& native) { return Derived::FromNative(native); }
        static std::optional<Derived> GetInstance(const NativeAddress address) { return ReadRecordAt<Derived>(address); }
        static std::vector<Derived> GetArray(const NativeAddress address, const std::int32_t count) {
            return ReadRecordArray<Derived>(address, count);
        }
    };

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

// The array writer lays out every element it is given: a null element is refused before
// anything is allocated.
template <typename Record>
struct RecordArrayExtension {
    static NativeAddress MarshalingAllocMemory(const std::vector<Record>& array, MultiLevelStructAllocator& allocator) {
        return AllocRecordArray(array, allocator);
    }
    static NativeAddress MarshalingAllocMemory(const RecordList<Record>& array, MultiLevelStructAllocator& allocator) {
        std::vector<Record> present;
        present.reserve(array.size());
        for (const auto& element : array) {
            if (!element) {
                throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
            }
            present.push_back(*element);
        }
        return AllocRecordArray(present, allocator);
    }
};

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
