#pragma once
// The health monitor's configuration: the interval in milliseconds and whether the native
// performance monitor runs. Its C mirror is 16 bytes (an int64 and a one-byte boolean,
// padded), passed to the library by value.
#include <cstdint>
#include <optional>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_HealthMonitorConfig;

namespace Vesk::RUVO::HealthMonitor::Data {

using ::Marshaling_C_API_HealthMonitorConfig;

class HealthMonitorConfig {
public:
    HealthMonitorConfig() = default;  // 0 and false
    HealthMonitorConfig(std::int64_t interval, bool performanceMonitorEnabled)
        : interval_(interval), performanceMonitorEnabled_(performanceMonitorEnabled) {}

    std::int64_t Interval() const noexcept { return interval_; }
    void SetInterval(const std::int64_t interval) noexcept { interval_ = interval; }
    bool PerformanceMonitorEnabled() const noexcept { return performanceMonitorEnabled_; }
    void SetPerformanceMonitorEnabled(const bool enabled) noexcept { performanceMonitorEnabled_ = enabled; }

    bool Equals(const HealthMonitorConfig& other) const noexcept {
        return interval_ == other.interval_ && performanceMonitorEnabled_ == other.performanceMonitorEnabled_;
    }
    friend bool operator==(const HealthMonitorConfig& a, const HealthMonitorConfig& b) noexcept { return a.Equals(b); }
    // ((2 * 397) ^ hash(Interval)) * 397 ^ hash(PerformanceMonitorEnabled).
    std::int32_t GetHashCode() const noexcept;

    class MarshalingHealthMonitorConfigWriter {
    public:
        explicit MarshalingHealthMonitorConfigWriter(const HealthMonitorConfig& source) : source_(&source) {}

        void CalculateMemoryBase(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CalculateMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator, bool calculateBase) const;
        Marshaling_C_API_HealthMonitorConfig CreateNativeBase(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        void CopyMemory(ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
        // The C record by value (padding zeroed).
        Marshaling_C_API_HealthMonitorConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    private:
        const HealthMonitorConfig* source_;
    };

    // Made on first use and kept with the record.
    const MarshalingHealthMonitorConfigWriter& MarshalingWriter() const;
    ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(
        ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;

    HealthMonitorConfig(const HealthMonitorConfig& other)
        : interval_(other.interval_), performanceMonitorEnabled_(other.performanceMonitorEnabled_) {}
    HealthMonitorConfig& operator=(const HealthMonitorConfig& other) {
        interval_ = other.interval_;
        performanceMonitorEnabled_ = other.performanceMonitorEnabled_;
        writer_.reset();  // a kept writer points at its own record
        return *this;
    }

private:
    std::int64_t interval_ = 0;
    bool performanceMonitorEnabled_ = false;
    mutable std::optional<MarshalingHealthMonitorConfigWriter> writer_;
};

struct HealthMonitorConstants {
    static constexpr std::int64_t RUVO_HEALTH_MONITOR_DEFAULT_INTERVAL = 300000;  // five minutes
    static HealthMonitorConfig HealthMonitorDefaultConfig() {
        return HealthMonitorConfig(RUVO_HEALTH_MONITOR_DEFAULT_INTERVAL, false);
    }
};

}  // namespace Vesk::RUVO::HealthMonitor::Data
