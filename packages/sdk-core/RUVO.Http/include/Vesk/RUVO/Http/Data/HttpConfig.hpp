/*
 * Holds the thread count given to the HTTP module and declares how it crosses to and from native
 * memory. MarshalingWriter() hands out a writer that sizes its sections before the allocator's
 * Alloc and copies after it; MarshalingReader goes the other way.
 */
#pragma once
// The HTTP module's configuration (4 bytes by value) and the module's constants.
#include <cstdint>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C mirror, declared only; the writer and reader are defined with it.
struct Marshaling_C_API_HttpConfig;

namespace Vesk::RUVO::Http::Data {

class HttpConfig {
public:
    HttpConfig() = default;
    // Explicit, so a bare integer is not silently taken as a configuration.
    explicit HttpConfig(std::uint32_t numThreadsOnAndroid) : NumThreadsOnAndroid(numThreadsOnAndroid) {}

    std::uint32_t NumThreadsOnAndroid = 0;

    friend bool operator==(const HttpConfig& a, const HttpConfig& b) noexcept {
        return a.NumThreadsOnAndroid == b.NumThreadsOnAndroid;
    }
    std::int32_t GetHashCode() const noexcept;

    class MarshalingHttpConfigWriter {
    public:
        // Keeps only a pointer: the configuration must outlive the writer, so do not store a
        // writer made from a temporary.
        explicit MarshalingHttpConfigWriter(const HttpConfig& source) : source_(&source) {}
        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        // Pass false for calculateBase when CalculateMemoryBase has already reserved the record's
        // own section, as the array form does.
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator, bool calculateBase) const;
        void CopyMemory(ModuleApiBase::Marshaling::NativeAddress address,
                        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        // Returning the struct by value compiles with the forward declaration alone, but a caller
        // needs its full definition.
        Marshaling_C_API_HttpConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const HttpConfig* source_;
    };
    MarshalingHttpConfigWriter MarshalingWriter() const { return MarshalingHttpConfigWriter(*this); }
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    struct MarshalingReader {
        static std::optional<HttpConfig> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
        static HttpConfig GetInstance(const Marshaling_C_API_HttpConfig& native);
        static std::vector<HttpConfig> GetArray(ModuleApiBase::Marshaling::NativeAddress address, std::int32_t count);
    };
};

struct HttpConstants {
    static constexpr std::int64_t RUVO_HTTP_DATA_SIZE_MISSING = -1;
    static constexpr std::int64_t RUVO_LISTENER_ID_INVALID = -1;
    // Equal to a default-constructed HttpConfig; each call returns a new object the caller may
    // change.
    static HttpConfig HttpDefaultConfig() { return HttpConfig(0); }
};

}  // namespace Vesk::RUVO::Http::Data
