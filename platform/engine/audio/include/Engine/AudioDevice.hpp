#pragma once
// Where the mix goes: a device pulls buffers from the renderer on its own clock (SDL's
// audio thread) or on a virtual clock the frame loop moves (the null device).
namespace Engine {

class AudioRenderer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // Starts pulling the mix from renderer; false when the device cannot be opened.
    virtual bool Open(AudioRenderer& renderer) = 0;
    // Stops pulling; after it returns the renderer is no longer used.
    virtual void Close() = 0;
    // Moves a virtual clock on by one frame's time; devices with a real clock ignore it.
    virtual void Advance(double seconds) { (void)seconds; }
};

}  // namespace Engine
