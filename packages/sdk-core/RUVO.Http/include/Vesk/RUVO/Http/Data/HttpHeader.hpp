#pragma once
// One HTTP header: a key and a value, either of which may be absent.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C mirror, declared only; the writer and reader are defined with it.
struct Marshaling_C_API_HttpHeader;

namespace Vesk::RUVO::Http::Data {

class HttpHeader {
public:
    HttpHeader() = default;
    HttpHeader(std::optional<std::string> key, std::optional<std::string> value);

    std::optional<std::string> Key;
    std::optional<std::string> Value;

    friend bool operator==(const HttpHeader& a, const HttpHeader& b) noexcept {
        return a.Key == b.Key && a.Value == b.Value;
    }
    std::int32_t GetHashCode() const noexcept;

    class MarshalingHttpHeaderWriter {
    public:
        explicit MarshalingHttpHeaderWriter(const HttpHeader& source) : source_(&source) {}
        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator, bool calculateBase) const;
        Marshaling_C_API_HttpHeader CreateNativeBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::NativeAddress address,
                        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const HttpHeader* source_;
    };
    MarshalingHttpHeaderWriter MarshalingWriter() const { return MarshalingHttpHeaderWriter(*this); }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        static std::optional<HttpHeader> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        static HttpHeader GetInstance(const Marshaling_C_API_HttpHeader& native);
        static std::vector<HttpHeader> GetArray(ModuleApiBase::Marshaling::NativeAddress address, std::int32_t count);
    };
};

// A list of headers as records hold it: null entries are allowed and are packed out
// when the list is written.
using HttpHeaderList = std::vector<std::optional<HttpHeader>>;

}  // namespace Vesk::RUVO::Http::Data
