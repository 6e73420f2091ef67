#pragma once
// A curve of keyed float values with tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys. Outside the keys the curve clamps, loops
// or ping-pongs, as its wrap modes say.
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key; an infinite tangent
    // holds the previous key's value up to the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

enum class WrapMode {
    Default = 0,  // clips: as the clip says; curves: clamp
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys (a single key when the times are equal).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Smooth start and stop: both tangents flat.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;

    // Inserts in time order; returns the index, or -1 when a key at that time exists.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
};

}  // namespace Engine
