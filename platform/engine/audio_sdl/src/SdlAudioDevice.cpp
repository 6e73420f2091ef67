/*
 * Connects the renderer to SDL, whose audio thread pulls each buffer through Callback. Open starts
 * the subsystem, prepares what the callback needs, opens the device and only then unpauses it.
 * Close undoes this with the device first, since the callback uses the renderer and the signal
 * stack until SDL has ended its thread. Close also copes with a partly finished Open, so the
 * failure path, a reopening and the destructor all share it.
 */
#include "Engine/SdlAudioDevice.hpp"

#include "Engine/AudioRenderer.hpp"
#include "Engine/Debug.hpp"

#include <SDL.h>

#include "thread_signal_stack.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Engine {

namespace {

// An unset variable and an empty one both give an empty string, so callers need a single test.
std::string Environment(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a path that cannot be examined as absent instead of
    // throwing.
    return std::filesystem::exists(path, error);
}

// A playback device of a sound card: /dev/snd/pcmC<card>D<device>p.
bool HasAlsaPlaybackDevice() {
    std::error_code error;
    std::filesystem::directory_iterator entries("/dev/snd", error);
    if (error) {
        return false;
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The last letter gives the direction: pcmC0D0p is a playback device and passes, while
        // pcmC0D0c is for capture and does not.
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') {
            return true;
        }
    }
    return false;
}

}  // namespace

// Looks only for signs of an output, so true does not promise that Open will succeed. The
// environment is asked first, then the sound servers' sockets, then the device files.
bool SdlAudioDevice::OutputAvailable() {
    if (!Environment("SDL_AUDIODRIVER").empty() || !Environment("PULSE_SERVER").empty()) {
        return true;
    }
    const std::string runtimeDir = Environment("XDG_RUNTIME_DIR");
    if (!runtimeDir.empty() &&
        (Exists(std::filesystem::path(runtimeDir) / "pipewire-0") ||
         Exists(std::filesystem::path(runtimeDir) / "pulse" / "native"))) {
        return true;
    }
    return HasAlsaPlaybackDevice() || Exists("/dev/dsp");
}

SdlAudioDevice::SdlAudioDevice(std::string driver) : driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Callback(void* userdata, uint8_t* stream, const int length) {
    // SDL's audio thread. The renderer neither allocates nor locks; the thread's signal
    // stack, mapped by Open, is installed at the first callback.
    auto* const self = static_cast<SdlAudioDevice*>(userdata);
    // Open clears this flag while no audio thread exists; after that only the callback touches it,
    // so it needs no lock.
    if (!self->signalStackInstalled_) {
        self->signalStackInstalled_ = true;
        self->signalStack_->Install();
    }
    // SDL gives the length in bytes. A stereo frame of floats takes 8, so 4096 bytes are 512
    // frames.
    const int frames = length / static_cast<int>(sizeof(float) * AudioRenderer::kChannels);
    self->renderer_->Render(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioDevice::Open(AudioRenderer& renderer) {
    Close();
    // A named driver overrides SDL_AUDIODRIVER for this start only.
    if (!driver_.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(), SDL_HINT_OVERRIDE);
    }
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver_.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initialised != 0) {
        lastError_ = SDL_GetError();
        Debug::LogError(fmt::format("SDL audio could not start: {}", lastError_));
        return false;
    }
    // Set before the device is opened, so that Close also shuts the subsystem down if that step
    // fails.
    ownsSubsystem_ = true;
    renderer_ = &renderer;

    SDL_AudioSpec wanted{};
    wanted.freq = renderer.sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioRenderer::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    // Both must be ready before SDL_OpenAudioDevice, which creates the thread that will use them.
    signalStack_ = std::make_unique<ThreadSignalStack::Stack>();
    signalStackInstalled_ = false;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts from our format, so the mix always runs at the
    // renderer's rate and the audio clock stays in output samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        // The message is copied before Close, whose SDL calls could replace it.
        lastError_ = SDL_GetError();
        Debug::LogError(fmt::format("SDL audio device could not be opened: {}", lastError_));
        Close();
        return false;
    }
    const char* const name = SDL_GetCurrentAudioDriver();
    driverName_ = name != nullptr ? name : "";
    obtainedFrequency_ = obtained.freq;
    obtainedChannels_ = obtained.channels;
    obtainedFrames_ = obtained.samples;
    // SDL opens devices paused; the callback starts to run from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    // Comes after the device is closed, because the audio thread may run on this stack until then.
    signalStack_.reset();
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    renderer_ = nullptr;
    driverName_.clear();
}

}  // namespace Engine
