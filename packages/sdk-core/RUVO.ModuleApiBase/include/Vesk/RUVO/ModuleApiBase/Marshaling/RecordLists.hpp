#pragma once
// The list fields of SDK records, shared by every record writer and reader.
//
// Lists of records hold nullable elements (std::optional or a smart pointer): null
// elements are left out of the written array and the C count says how many were
// written. Sections are keyed by the list object itself, so the list must not change
// between the sizing and the copy pass.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

template <typename List>
std::int32_t CountPresent(const List& list) noexcept {
    std::int32_t count = 0;
    for (const auto& element : list) {
        if (element) {
            ++count;
        }
    }
    return count;
}

// Sizing pass: one array section of the present elements, then each element's pointees.
template <typename CElement, typename List>
void CalculateRecordList(MultiLevelStructAllocator& allocator, const List& list) {
    allocator.CalculateBufferSectionForArray<CElement>(&list, CountPresent(list));
    for (const auto& element : list) {
        if (element) {
            element->MarshalingWriter().CalculateMemory(allocator, false);
        }
    }
}

// Copy pass: each present element at its running index in the list's section.
// The section is looked up once; element i lies i strides past its start.
template <typename CElement, typename List>
void CopyRecordList(MultiLevelStructAllocator& allocator, const List& list) {
    const NativeAddress base = allocator.GetAddress(&list);
    constexpr std::int64_t stride = MemoryTransfer::SizeOf<CElement>();
    std::int64_t index = 0;
    for (const auto& element : list) {
        if (element) {
            element->MarshalingWriter().CopyMemory(Offset(base, stride * index++), allocator);
        }
    }
}

inline void CalculateInt64List(MultiLevelStructAllocator& allocator, const std::vector<std::int64_t>& list) {
    allocator.CalculateBufferSectionForArray<std::int64_t>(&list, static_cast<std::int32_t>(list.size()));
}

// The elements are plain int64 laid end to end on both sides: one copy.
inline void CopyInt64List(MultiLevelStructAllocator& allocator, const std::vector<std::int64_t>& list) {
    if (!list.empty()) {
        std::memcpy(ToPointer(allocator.GetAddress(&list)), list.data(), list.size() * sizeof(std::int64_t));
    }
}

// A native count taken as signed 32-bit; a negative one is refused with the field's name.
inline std::int32_t CheckedListCount(const std::int64_t rawCount, const std::string_view cFieldName) {
    const auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(rawCount)));
    if (count < 0) {
        throw Runtime::IndexOutOfRangeException("Array " + std::string(cFieldName) +
                                                " length is out of range. Length: " + std::to_string(count) +
                                                ", max length: " +
                                                std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    return count;
}

// Reads `count` C elements at `ptr` and builds each record with `build`, in order.
template <typename CElement, typename Build>
auto ReadRecordList(const NativeAddress ptr, const std::int64_t rawCount, const std::string_view cFieldName,
                    Build&& build) {
    const std::int32_t count = CheckedListCount(rawCount, cFieldName);
    using Record = decltype(build(std::declval<const CElement&>()));
    std::vector<Record> list;
    list.reserve(static_cast<std::size_t>(count));
    for (const CElement& element : MemoryTransfer::ReadArray<CElement>(ptr, count)) {
        list.push_back(build(element));
    }
    return list;
}

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
