/*
 * Owns the renderer and the device that drives it, and makes sure there is always a device by
 * falling back to the null one. Each OnAudio call advances the device and then lets the renderer
 * collect what has been retired. Reset replaces the renderer and raises the epoch, which is how
 * sources learn that their voice indices have expired.
 */
#include "Engine/AudioSystem.hpp"

#include "Engine/AudioClip.hpp"
#include "Engine/Debug.hpp"
#include "Engine/NullAudioDevice.hpp"
#include "Engine/Resources.hpp"

#include <exception>

namespace Engine {
namespace {

// Resources::Load<AudioClip>("sounds/tile_press_1") reads assets/sounds/tile_press_1.wav (or .ogg).
void RegisterClipLoader() {
    // A file that fails to load is logged and gives a null clip, so the exception does not reach
    // the caller of the loader.
    Resources::RegisterFileLoader<AudioClip>({".wav", ".ogg"}, [](const std::filesystem::path& path) {
        try {
            return AudioClip::LoadFile(path);
        } catch (const std::exception& error) {
            Debug::LogError(error.what());
            return std::shared_ptr<AudioClip>();
        }
    });
}

}  // namespace

AudioSystem& AudioSystem::Instance() {
    // Never destroyed: components freed during static destruction still call in here.
    static AudioSystem* const instance = new AudioSystem();
    return *instance;
}

AudioSystem::AudioSystem() {
    renderer_ = std::make_unique<AudioRenderer>();
    SetDevice(nullptr);
    RegisterSystem(*this, kPriority);
    RegisterClipLoader();
}

// Returns true when the requested device opened or when null asked for the null device, and false
// when a requested device failed and the null device took its place.
bool AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (device_) {
        // The old device must stop using the renderer before the next one opens on it.
        device_->Close();
        device_.reset();
        nullDevice_ = nullptr;
    }
    renderer_->CollectRetired();
    if (device && device->Open(*renderer_)) {
        device_ = std::move(device);
        return true;
    }
    const bool asked = device != nullptr;
    if (asked) {
        Debug::LogWarning(fmt::format("Audio device '{}' could not be opened; audio runs on the null device",
                                      device->Name()));
    }
    auto null = std::make_unique<NullAudioDevice>();
    null->Open(*renderer_);
    nullDevice_ = null.get();
    device_ = std::move(null);
    return !asked;
}

void AudioSystem::Reset() {
    // The device holds a pointer to the renderer, so it closes before the renderer is replaced.
    // SetDevice comes after the replacement because it opens the null device on the new one.
    device_->Close();
    device_.reset();
    nullDevice_ = nullptr;
    renderer_ = std::make_unique<AudioRenderer>();
    ++epoch_;
    SetDevice(nullptr);
    // Engine::Reset has just cleared the resource loaders.
    RegisterClipLoader();
}

void AudioSystem::OnAudio(const double unscaledDeltaTime) {
    device_->Advance(unscaledDeltaTime);
    renderer_->CollectRetired();
}

double AudioSettings::dspTime() { return AudioSystem::Instance().Renderer().DspTime(); }

int AudioSettings::outputSampleRate() { return AudioSystem::Instance().Renderer().sampleRate(); }

}  // namespace Engine
