#pragma once
// The device of headless runs and tests: renders the mix on the calling thread whenever
// its virtual clock is advanced, and can keep what it rendered for inspection.
#include "Engine/AudioDevice.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

class NullAudioDevice final : public AudioDevice {
public:
    // Buffer size of each render, as a real device would pull.
    static constexpr int kBlockFrames = 512;

    const char* Name() const override { return "null"; }
    bool Open(AudioRenderer& renderer) override;
    void Close() override;
    // Renders the frames that fall within the next `seconds` of virtual time.
    void Advance(double seconds) override;
    // Renders exactly `frames` frames.
    void AdvanceSamples(int64_t frames);

    // While capturing, every rendered frame is appended to Captured() (interleaved stereo).
    void SetCapture(bool capture) { capture_ = capture; }
    bool IsCapturing() const { return capture_; }
    const std::vector<float>& Captured() const { return captured_; }
    // Output sample at which Captured()[0] was rendered.
    int64_t CaptureStartSample() const { return captureStart_; }
    void ClearCapture();

private:
    AudioRenderer* renderer_ = nullptr;
    double pendingFrames_ = 0.0;
    bool capture_ = false;
    int64_t captureStart_ = 0;
    std::vector<float> captured_;
    std::vector<float> scratch_;
};

}  // namespace Engine
