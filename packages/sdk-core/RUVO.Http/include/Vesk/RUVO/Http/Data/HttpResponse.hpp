#pragma once
// The response to one HTTP request as the native library reports it: how it ended, the
// status, the final url, the body size and the headers. Laid out like a request: the
// 40-byte record, then one C array of the non-null headers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/Http/Data/HttpEnums.hpp"
#include "Vesk/RUVO/Http/Data/HttpHeader.hpp"

struct Marshaling_C_API_HttpResponse;

namespace Vesk::RUVO::Http::Data {

class HttpResponse {
public:
    HttpResponse() = default;
    HttpResponse(HttpResultCode resultCode, HttpStatusCode statusCode, std::optional<std::string> url,
                 std::uint64_t dataSize);

    HttpResultCode ResultCode = HttpResultCode::RUVO_HTTP_SUCCESS;
    HttpStatusCode StatusCode = HttpStatusCode::RUVO_HTTP_STATUS_INVALID;
    std::optional<std::string> Url;
    std::uint64_t DataSize = 0;
    HttpHeaderList Headers;

    friend bool operator==(const HttpResponse& a, const HttpResponse& b) noexcept {
        return a.ResultCode == b.ResultCode && a.StatusCode == b.StatusCode && a.Url == b.Url &&
               a.DataSize == b.DataSize && a.Headers == b.Headers;
    }
    std::int32_t GetHashCode() const noexcept;

    class MarshalingHttpResponseWriter {
    public:
        explicit MarshalingHttpResponseWriter(const HttpResponse& source) : source_(&source) {}
        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator, bool calculateBase) const;
        void CopyMemory(ModuleApiBase::Marshaling::NativeAddress address,
                        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const HttpResponse* source_;
    };
    MarshalingHttpResponseWriter MarshalingWriter() const { return MarshalingHttpResponseWriter(*this); }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        static std::optional<HttpResponse> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        // A headerCount above 2147483647 throws IndexOutOfRangeException before any header is read.
        static HttpResponse GetInstance(const Marshaling_C_API_HttpResponse& native);
        static std::vector<HttpResponse> GetArray(ModuleApiBase::Marshaling::NativeAddress address, std::int32_t count);
    };
};

}  // namespace Vesk::RUVO::Http::Data
