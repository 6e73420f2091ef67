#pragma once
// The array forms of the HTTP records: an array laid out as one C array at the start of
// a fresh allocator (every record's own section first, back to back in array order, then
// each record's nested sections, then the copy). The module itself uses none of them.
#include <vector>

#include "Vesk/RUVO/Http/Data/HttpConfig.hpp"
#include "Vesk/RUVO/Http/Data/HttpHeader.hpp"
#include "Vesk/RUVO/Http/Data/HttpRequest.hpp"
#include "Vesk/RUVO/Http/Data/HttpResponse.hpp"

namespace Vesk::RUVO::Http::Data {

template <typename Record>
ModuleApiBase::Marshaling::NativeAddress MarshalRecordArray(const std::vector<Record>& array,
                                                            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {
    for (const Record& element : array) {
        element.MarshalingWriter().CalculateMemoryBase(allocator);
    }
    for (const Record& element : array) {
        element.MarshalingWriter().CalculateMemory(allocator, false);
    }
    allocator.Alloc();
    for (const Record& element : array) {
        element.MarshalingWriter().CopyMemory(allocator);
    }
    return allocator.Address();
}

struct MarshalingHttpConfigExtension {
    static ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        const std::vector<HttpConfig>& array, ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {
        return MarshalRecordArray(array, allocator);
    }
};
struct MarshalingHttpHeaderExtension {
    static ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        const std::vector<HttpHeader>& array, ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {
        return MarshalRecordArray(array, allocator);
    }
};
struct MarshalingHttpRequestExtension {
    static ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        const std::vector<HttpRequest>& array, ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {
        return MarshalRecordArray(array, allocator);
    }
};
struct MarshalingHttpResponseExtension {
    static ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        const std::vector<HttpResponse>& array, ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {
        return MarshalRecordArray(array, allocator);
    }
};

}  // namespace Vesk::RUVO::Http::Data
