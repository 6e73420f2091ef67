#pragma once
// The audio room: owns the real-time mix and the device it plays through, and hooks
// into the frame loop to move the null device's virtual clock and free released clips.
// Starts with the null device; the app swaps in the SDL device for a real window.
// Making it (Instance()) also registers the clip loader of Resources (.wav, .ogg), so
// the app touches it at start-up.
#include "Engine/AudioDevice.hpp"
#include "Engine/AudioRenderer.hpp"
#include "Engine/EngineLoop.hpp"

#include <cstdint>
#include <memory>

namespace Engine {

class NullAudioDevice;

class AudioSystem final : public IEngineSystem {
public:
    static constexpr int kPriority = 500;

    // Made on first use and kept to the end of the process (sources may outlive statics).
    static AudioSystem& Instance();

    AudioRenderer& Renderer() { return *renderer_; }
    AudioDevice& Device() { return *device_; }
    // The null device when it is the one in use, else nullptr.
    NullAudioDevice* NullDevice() { return nullDevice_; }

    // Closes the current device and opens this one. When it cannot open (or is null),
    // the null device takes its place and the answer is false.
    bool SetDevice(std::unique_ptr<AudioDevice> device);

    // Changes whenever the renderer is replaced; voice and group slots of an older
    // epoch are void.
    uint32_t Epoch() const { return epoch_; }

    // Closes the device and starts again with a fresh renderer and the null device.
    void Reset();

    void OnAudio(double unscaledDeltaTime) override;
    void OnReset() override { Reset(); }

private:
    AudioSystem();

    std::unique_ptr<AudioRenderer> renderer_;
    std::unique_ptr<AudioDevice> device_;
    NullAudioDevice* nullDevice_ = nullptr;
    uint32_t epoch_ = 1;
};

// The audio clock and output format.
class AudioSettings {
public:
    // Seconds of audio the device has consumed: the device's sample counter over the rate.
    static double dspTime();
    static int outputSampleRate();
};

}  // namespace Engine
