#pragma once
// Single-producer, single-consumer ring of mixer commands: the main thread pushes, the
// audio callback pops. Fixed capacity, no locks, no allocation after construction.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Engine {

struct AudioClipData;

struct AudioCommand {
    enum class Type : uint8_t {
        Start,           // clip, sample (start sample, or kAsap), position (start frame)
        Stop,
        Reset,           // stop and restore the default parameters (slot handed to a new owner)
        Pause,
        Resume,
        Seek,            // position (frame)
        SetStartSample,  // sample
        SetEndSample,    // sample (or kNoEnd)
        SetVolume,       // value
        SetPitch,        // value
        SetLoop,         // flag
        SetMute,         // flag
        SetGroup,        // index (group slot)
        SetGroupGain,    // index (group slot), value
    };

    static constexpr int64_t kAsap = -1;
    static constexpr int64_t kNoEnd = -1;

    Type type = Type::Stop;
    bool flag = false;
    uint16_t voice = 0;
    uint32_t generation = 0;  // the voice's command generation, for state-changing commands
    int32_t index = 0;
    float value = 0.0f;
    const AudioClipData* clip = nullptr;
    int64_t sample = 0;
    int64_t position = 0;
};

class AudioCommandQueue {
public:
    static constexpr size_t kCapacity = 4096;

    // Main thread. False when the ring is full (the command is not queued).
    bool Push(const AudioCommand& command) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t next = (tail + 1) & (kCapacity - 1);
        if (next == head_.load(std::memory_order_acquire)) {
            return false;
        }
        slots_[tail] = command;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Audio thread. False when empty.
    bool Pop(AudioCommand& command) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return false;
        }
        command = slots_[head];
        head_.store((head + 1) & (kCapacity - 1), std::memory_order_release);
        return true;
    }

private:
    static_assert((kCapacity & (kCapacity - 1)) == 0, "capacity must be a power of two");
    std::array<AudioCommand, kCapacity> slots_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace Engine
