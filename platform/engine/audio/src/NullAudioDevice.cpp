/*
 * Drives the renderer from elapsed time instead of sound hardware, so the audio clock moves on
 * without any output. Advance turns seconds into whole frames and AdvanceSamples renders them in
 * blocks into a scratch buffer, appending them to the capture when that is on.
 */
#include "Engine/NullAudioDevice.hpp"

#include "Engine/AudioRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

bool NullAudioDevice::Open(AudioRenderer& renderer) {
    renderer_ = &renderer;
    pendingFrames_ = 0.0;
    scratch_.assign(static_cast<size_t>(kBlockFrames) * AudioRenderer::kChannels, 0.0f);
    ClearCapture();
    return true;
}

void NullAudioDevice::Close() { renderer_ = nullptr; }

void NullAudioDevice::ClearCapture() {
    captured_.clear();
    captureStart_ = renderer_ != nullptr ? renderer_->SamplesRendered() : 0;
}

void NullAudioDevice::Advance(const double seconds) {
    // The negated comparison also rejects NaN, which would otherwise stay in pendingFrames_ for
    // good.
    if (renderer_ == nullptr || !(seconds > 0.0)) {
        return;
    }
    // Whole frames are rendered; the fraction carries over so the clock does not drift.
    pendingFrames_ += seconds * renderer_->sampleRate();
    // At 48000 Hz, 0.01001 seconds gives 480.48 frames: 480 are rendered and 0.48 waits for the
    // next call.
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    AdvanceSamples(static_cast<int64_t>(whole));
}

void NullAudioDevice::AdvanceSamples(int64_t frames) {
    if (renderer_ == nullptr) {
        return;
    }
    // While nothing is captured the start follows the clock, so it marks the sample at which the
    // first captured frame was rendered.
    if (captured_.empty()) {
        captureStart_ = renderer_->SamplesRendered();
    }
    while (frames > 0) {
        const int block = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
        renderer_->Render(scratch_.data(), block);
        if (capture_) {
            captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + block * AudioRenderer::kChannels);
        }
        frames -= block;
    }
}

}  // namespace Engine
