#pragma once
// An animation clip: curves keyed over time, each bound to a property of an object
// found by its path below the animated object ("" is the object itself, "Child/Grandchild"
// a descendant).
#include <memory>
#include <string>
#include <vector>

#include "Engine/AnimationCurve.hpp"

namespace Engine {

class GameObject;

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    // Through the first IAnimatedColor component on the target.
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    // The target's active state: active while the curve is at or above 0.5.
    Active,
};

struct CurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScaleX;
    AnimationCurve curve;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {});

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 60.0f;

    // The time of the last key over every curve, or the length set explicitly.
    float length() const;
    void SetLength(float seconds) { explicitLength_ = seconds; }

    void SetCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve);
    // Convenience: one curve per axis of the local scale / position / Euler angles.
    void SetScaleCurves(const std::string& path, const AnimationCurve& x, const AnimationCurve& y, const AnimationCurve& z);
    void SetPositionCurves(const std::string& path, const AnimationCurve& x, const AnimationCurve& y, const AnimationCurve& z);
    void SetColorCurves(const std::string& path, const AnimationCurve& r, const AnimationCurve& g, const AnimationCurve& b,
                        const AnimationCurve& a);
    const std::vector<CurveBinding>& curves() const { return curves_; }
    void ClearCurves() { curves_.clear(); }

    // Applies every curve at `time` (seconds into the clip, already wrapped) to the
    // objects below `root`. Paths that find no object are skipped.
    void SampleAnimation(GameObject& root, float time) const;

private:
    std::vector<CurveBinding> curves_;
    float explicitLength_ = -1.0f;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

// Time within a clip of `length` seconds after `time` seconds of play under `mode`.
float WrapClipTime(float time, float length, WrapMode mode);

}  // namespace Engine
