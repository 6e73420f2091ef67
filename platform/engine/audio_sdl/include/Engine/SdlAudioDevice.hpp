#pragma once
// Plays the mix through SDL: 48 kHz stereo float, 512-frame buffers, rendered in SDL's
// audio callback. SDL converts to whatever the hardware takes. Select the driver with
// SDL_AUDIODRIVER (e.g. "disk" with SDL_DISKAUDIOFILE to write the output to a file) or
// name one here.
#include "Engine/AudioDevice.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace ThreadSignalStack {
class Stack;
}

namespace Engine {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kBufferFrames = 512;

    // An empty driver name lets SDL choose (honouring SDL_AUDIODRIVER).
    explicit SdlAudioDevice(std::string driver = {});

    // Whether SDL has anything to play on: a driver named in SDL_AUDIODRIVER, a sound
    // server's socket (PipeWire, PulseAudio), or a sound card's playback device. Asked
    // before opening so that a machine without sound gets the null device quietly: SDL's
    // ALSA attempt would print the sound library's own complaints to stderr.
    static bool OutputAvailable();
    ~SdlAudioDevice() override;

    const char* Name() const override { return "sdl"; }
    // Initialises SDL's audio subsystem, opens the default output and starts it. On
    // failure the reason is logged and kept in LastError().
    bool Open(AudioRenderer& renderer) override;
    void Close() override;

    bool IsOpen() const { return device_ != 0; }
    // The driver SDL opened ("dummy", "disk", "pulseaudio" …); empty when closed.
    const std::string& DriverName() const { return driverName_; }
    int obtainedFrequency() const { return obtainedFrequency_; }
    int obtainedChannels() const { return obtainedChannels_; }
    int obtainedBufferFrames() const { return obtainedFrames_; }
    const std::string& LastError() const { return lastError_; }

private:
    static void Callback(void* userdata, uint8_t* stream, int length);

    std::string driver_;
    std::string driverName_;
    std::string lastError_;
    AudioRenderer* renderer_ = nullptr;
    uint32_t device_ = 0;
    int obtainedFrequency_ = 0;
    int obtainedChannels_ = 0;
    int obtainedFrames_ = 0;
    bool ownsSubsystem_ = false;
    // The audio thread's alternate signal stack (for a crash report on a stack overflow):
    // mapped by Open, installed by the first callback, unmapped by Close once SDL has ended
    // the thread.
    std::unique_ptr<ThreadSignalStack::Stack> signalStack_;
    bool signalStackInstalled_ = false;  // the audio thread's only
};

}  // namespace Engine
