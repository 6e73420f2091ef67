/*
 * Shows the mean frame rate over a window of granularity frames, refreshed once per window.
 */
#include "Pemble/Shared/UI/FrameRateCounter.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Time.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace Pemble::Shared {

void FrameRateCounter::Start() {
    gameObject().SetActive(false);
    // A window of fewer than one frame has no mean; one frame is the smallest.
    granularity = std::max(granularity, 1);
    times.assign(static_cast<std::size_t>(granularity), 0.0f);
    counter = granularity;
}

void FrameRateCounter::Update() {
    // Checked before the write, so the index stays at 0 or above. With a granularity of 3, slots
    // 2, 1 and 0 fill up, and the fourth frame shows the rate and starts again at slot 2.
    if (counter < 1) {
        ShowRate();
        counter = granularity;
    }
    times[static_cast<std::size_t>(counter - 1)] = Engine::Time::deltaTime();
    --counter;
}

void FrameRateCounter::ShowRate() const {
    if (!frameCounter) {
        return;
    }
    const float sum = std::accumulate(times.begin(), times.end(), 0.0f);
    // Averages times, not rates: frames of 0.01 and 0.03 seconds give 0.02, shown as 50.0.
    const float mean = sum / static_cast<float>(times.size());
    frameCounter->SetText(fmt::format("{:.1f}", 1.0f / mean));
}

}  // namespace Pemble::Shared
