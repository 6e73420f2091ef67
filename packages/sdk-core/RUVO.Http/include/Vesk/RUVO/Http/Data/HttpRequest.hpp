#pragma once
// One HTTP request as the native library receives it: the url, the method, the time-out
// and the headers. Written into one buffer: the 40-byte record, then one C array of the
// headers that are not null (null entries take no element), each text in its own block.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/Http/Data/HttpEnums.hpp"
#include "Vesk/RUVO/Http/Data/HttpHeader.hpp"

struct Marshaling_C_API_HttpRequest;

namespace Vesk::RUVO::Http::Data {

class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(std::optional<std::string> url, HttpRequestType type, std::uint64_t timeout);

    std::optional<std::string> Url;
    HttpRequestType Type = HttpRequestType::RUVO_HTTP_TYPE_HEAD;
    std::uint64_t Timeout = 0;
    HttpHeaderList Headers;

    friend bool operator==(const HttpRequest& a, const HttpRequest& b) noexcept {
        return a.Url == b.Url && a.Type == b.Type && a.Timeout == b.Timeout && a.Headers == b.Headers;
    }
    std::int32_t GetHashCode() const noexcept;

    class MarshalingHttpRequestWriter {
    public:
        explicit MarshalingHttpRequestWriter(const HttpRequest& source) : source_(&source) {}
        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator, bool calculateBase) const;
        void CopyMemory(ModuleApiBase::Marshaling::NativeAddress address,
                        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const HttpRequest* source_;
    };
    MarshalingHttpRequestWriter MarshalingWriter() const { return MarshalingHttpRequestWriter(*this); }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        static std::optional<HttpRequest> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        // A headerCount above 2147483647 throws IndexOutOfRangeException before any header is read.
        static HttpRequest GetInstance(const Marshaling_C_API_HttpRequest& native);
        static std::vector<HttpRequest> GetArray(ModuleApiBase::Marshaling::NativeAddress address, std::int32_t count);
    };
};

}  // namespace Vesk::RUVO::Http::Data
