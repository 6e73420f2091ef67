/*
 * Evaluates a value over time by cubic Hermite interpolation between keyframes. The constructor
 * and AddKey keep the keys sorted by time, which the binary searches in Evaluate and AddKey depend
 * on. Evaluate first brings the time into the key range through WrapTime, then blends the two keys
 * around it using their values and tangents. The static factories differ in the tangents they give
 * their keys.
 */
#include "Engine/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

#include "Runtime/Exceptions.hpp"

namespace Engine {

// The sort is stable, so keys sharing a time stay in the order given. Evaluate at that very time
// takes the last of them, which makes a jump in the curve possible.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below; the single key makes a curve that is valueStart
    // everywhere.
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    }
    // From (0, 0) to (2, 4) the slope is 2. Reversed times work too, as the slope is the same and
    // the constructor sorts the keys.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    }
    // Flat tangents slow the curve at both ends: going from 0 to 1, a quarter of the way in time
    // gives about 0.16, and half way gives 0.5.
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

// Needs at least one key; Evaluate calls it with two or more.
float AnimationCurve::WrapTime(float time) const {
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    const float span = last - first;
    if (span <= 0.0f) {
        return first;
    }
    // Wrapping applies outside the keys only. Inside, and at exactly the last key, the time passes
    // through the clamp unchanged, so a looping curve still reaches its final value.
    const WrapMode mode = time < first ? preWrapMode : (time > last ? postWrapMode : WrapMode::ClampForever);
    switch (mode) {
        case WrapMode::Loop: {
            // With keys from 1 to 3, time 4 gives offset 1 and so time 2; time 0 gives -1, moved
            // up to 1, and also time 2.
            const float offset = std::fmod(time - first, span);
            return first + (offset < 0.0f ? offset + span : offset);
        }
        case WrapMode::PingPong: {
            // With keys from 1 to 3, time 4.5 gives offset 3.5, past the span of 2, and is
            // mirrored to 0.5, so time 1.5.
            float offset = std::fmod(time - first, 2.0f * span);
            if (offset < 0.0f) {
                offset += 2.0f * span;
            }
            return first + (offset <= span ? offset : 2.0f * span - offset);
        }
        default:
            return std::clamp(time, first, last);
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (keys_.size() == 1) {
        return keys_.front().value;
    }
    const float t = WrapTime(time);
    // First key strictly after t; the segment is [upper - 1, upper].
    auto upper = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // Reached when t is at the last key's time, as no key lies after it.
    if (upper == keys_.end()) {
        return keys_.back().value;
    }
    if (upper == keys_.begin()) {
        return keys_.front().value;
    }
    const Keyframe& a = *(upper - 1);
    const Keyframe& b = *upper;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) {
        return b.value;
    }
    // An infinite tangent on either side makes a step: the earlier value holds until the next
    // key's time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    // Position within the segment, from 0 to 1. Tangents are slopes per unit of time, hence their
    // factor dt in the result.
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Inserts in time order and returns the new index, which moves later keys up by one. A key at
// exactly the same time is refused with -1 and the curve stays unchanged.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float v) { return k.time < v; });
    if (at != keys_.end() && at->time == key.time) {
        return -1;
    }
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    if (index < 0) {
        return index;
    }
    // The new key and its neighbours take the slope between their own neighbours,
    // so keys added along a line keep the curve straight.
    for (int i = std::max(0, index - 1); i <= std::min(length() - 1, index + 1); ++i) {
        // At either end the key stands in for its missing neighbour. Adding (1, 3) between (0, 0)
        // and (2, 2) gives slopes 3, 1 and -1. Tangents the neighbours had before are overwritten.
        const Keyframe& prev = keys_[static_cast<size_t>(std::max(0, i - 1))];
        const Keyframe& next = keys_[static_cast<size_t>(std::min(length() - 1, i + 1))];
        const float span = next.time - prev.time;
        // The span is 0 when the key is alone.
        const float slope = span > 0.0f ? (next.value - prev.value) / span : 0.0f;
        keys_[static_cast<size_t>(i)].inTangent = slope;
        keys_[static_cast<size_t>(i)].outTangent = slope;
    }
    return index;
}

// The remaining keys keep their tangents; they are not smoothed again as in AddKey.
void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        throw Runtime::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection.", "index");
    }
    keys_.erase(keys_.begin() + index);
}

}  // namespace Engine
