#pragma once
// Measures elapsed time on the installed clock's monotonic ticks.
#include <cstdint>

#include "Runtime/TimeSpan.hpp"

namespace Runtime {

class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    // Zero, then running.
    void Restart();

    bool IsRunning() const noexcept { return running_; }
    TimeSpan Elapsed() const;
    std::int64_t ElapsedMilliseconds() const;
    std::int64_t ElapsedTicks() const;

private:
    std::int64_t elapsed_ = 0;
    std::int64_t startedAt_ = 0;
    bool running_ = false;
};

}  // namespace Runtime
