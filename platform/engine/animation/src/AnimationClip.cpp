/*
 * Binds animation curves to a child path and a property, and writes their values at a given time
 * onto a hierarchy of objects. SampleAnimation evaluates every binding into one TargetValues
 * record per path, and Apply then writes each record to its transform, colour component and active
 * flag. Components without a curve keep the value the object has at that moment. WrapClipTime
 * stands apart: SampleAnimation hands its time to the curves unchanged, so a caller that wants the
 * clip to loop or clamp wraps the time first.
 */
#include "Engine/AnimationClip.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "Engine/AnimatedColor.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"

namespace Engine {

AnimationClip::AnimationClip(std::string clipName) : name(std::move(clipName)) {}

// An explicit length of zero or more wins; a negative one means the length follows the keys.
// Reading the last key is enough because a curve keeps its keys sorted by time. Curves ending at
// 1.5 and 2.0 give 2.0, and a clip without keys gives 0.
float AnimationClip::length() const {
    if (explicitLength_ >= 0.0f) {
        return explicitLength_;
    }
    float last = 0.0f;
    for (const CurveBinding& binding : curves_) {
        if (!binding.curve.keys().empty()) {
            last = std::max(last, binding.curve.keys().back().time);
        }
    }
    return last;
}

// Keeps one binding for each pair of path and property: a second call replaces the curve in place
// instead of adding a rival that would write the same slot while sampling.
void AnimationClip::SetCurve(const std::string& path, AnimatedProperty property, AnimationCurve curve) {
    for (CurveBinding& binding : curves_) {
        if (binding.path == path && binding.property == property) {
            binding.curve = std::move(curve);
            return;
        }
    }
    curves_.push_back(CurveBinding{path, property, std::move(curve)});
}

// Binds all three axes, even when a curve is empty. An empty curve evaluates to 0, so passing one
// for z flattens the target on that axis rather than leaving it alone.
void AnimationClip::SetScaleCurves(const std::string& path, const AnimationCurve& x, const AnimationCurve& y,
                                   const AnimationCurve& z) {
    SetCurve(path, AnimatedProperty::LocalScaleX, x);
    SetCurve(path, AnimatedProperty::LocalScaleY, y);
    SetCurve(path, AnimatedProperty::LocalScaleZ, z);
}

void AnimationClip::SetPositionCurves(const std::string& path, const AnimationCurve& x, const AnimationCurve& y,
                                      const AnimationCurve& z) {
    SetCurve(path, AnimatedProperty::LocalPositionX, x);
    SetCurve(path, AnimatedProperty::LocalPositionY, y);
    SetCurve(path, AnimatedProperty::LocalPositionZ, z);
}

// Alpha is bound as well, so an empty curve for it samples as 0.
void AnimationClip::SetColorCurves(const std::string& path, const AnimationCurve& r, const AnimationCurve& g,
                                   const AnimationCurve& b, const AnimationCurve& a) {
    SetCurve(path, AnimatedProperty::ColorR, r);
    SetCurve(path, AnimatedProperty::ColorG, g);
    SetCurve(path, AnimatedProperty::ColorB, b);
    SetCurve(path, AnimatedProperty::ColorA, a);
}

namespace {

// The channels of one target, gathered so each property is written once.
struct TargetValues {
    // Stays null when the path is not found; the record is kept so the failed search is not
    // repeated for the path's other curves.
    Transform* transform = nullptr;
    // The flags mark which components have a curve, since a sampled value alone can't be told from
    // a default.
    bool position[3] = {};
    bool euler[3] = {};
    bool scale[3] = {};
    bool color[4] = {};
    bool active = false;
    glm::vec3 positionValue{0.0f};
    glm::vec3 eulerValue{0.0f};
    glm::vec3 scaleValue{1.0f};
    glm::vec4 colorValue{1.0f};
    bool activeValue = true;
};

// Needs a non-null transform. Each group is read, changed in the flagged components and written
// back whole, so a curve on y alone leaves x and z as they are.
void Apply(TargetValues& target) {
    Transform& t = *target.transform;
    if (target.position[0] || target.position[1] || target.position[2]) {
        glm::vec3 p = t.localPosition();
        for (int i = 0; i < 3; ++i) {
            if (target.position[i]) p[i] = target.positionValue[i];
        }
        t.SetLocalPosition(p);
    }
    if (target.euler[0] || target.euler[1] || target.euler[2]) {
        glm::vec3 e = t.localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            if (target.euler[i]) e[i] = target.eulerValue[i];
        }
        t.SetLocalEulerAngles(e);
    }
    if (target.scale[0] || target.scale[1] || target.scale[2]) {
        glm::vec3 s = t.localScale();
        for (int i = 0; i < 3; ++i) {
            if (target.scale[i]) s[i] = target.scaleValue[i];
        }
        t.SetLocalScale(s);
    }
    if (target.color[0] || target.color[1] || target.color[2] || target.color[3]) {
        if (auto* colored = t.gameObject().GetComponent<IAnimatedColor>()) {
            glm::vec4 c = colored->animatedColor();
            for (int i = 0; i < 4; ++i) {
                if (target.color[i]) c[i] = target.colorValue[i];
            }
            colored->SetAnimatedColor(c);
        }
    }
    // Comes last, so the object already has its sampled pose and colour when its activation
    // changes. SetActive is skipped when the state already matches.
    if (target.active && t.gameObject().activeSelf() != target.activeValue) {
        t.gameObject().SetActive(target.activeValue);
    }
}

}  // namespace

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // The map's order puts a path before any longer path that begins with it, and the root's empty
    // path before all others.
    std::map<std::string, TargetValues> targets;
    for (const CurveBinding& binding : curves_) {
        // Only the first binding of a path inserts a record, so Find runs once per path and
        // sample.
        auto [it, inserted] = targets.try_emplace(binding.path);
        TargetValues& target = it->second;
        if (inserted) {
            target.transform = binding.path.empty() ? &root.transform() : root.transform().Find(binding.path);
        }
        if (target.transform == nullptr) {
            continue;
        }
        const float v = binding.curve.Evaluate(time);
        // The chain relies on the enum's order: position first and starting at 0, then euler,
        // scale and colour, each with its components side by side. LocalEulerY less LocalEulerX
        // gives index 1. A new enumerator placed among these would shift values into the wrong
        // slot.
        const int p = static_cast<int>(binding.property);
        if (p <= static_cast<int>(AnimatedProperty::LocalPositionZ)) {
            target.position[p] = true;
            target.positionValue[p] = v;
        } else if (p <= static_cast<int>(AnimatedProperty::LocalEulerZ)) {
            const int i = p - static_cast<int>(AnimatedProperty::LocalEulerX);
            target.euler[i] = true;
            target.eulerValue[i] = v;
        } else if (p <= static_cast<int>(AnimatedProperty::LocalScaleZ)) {
            const int i = p - static_cast<int>(AnimatedProperty::LocalScaleX);
            target.scale[i] = true;
            target.scaleValue[i] = v;
        } else if (p <= static_cast<int>(AnimatedProperty::ColorA)) {
            const int i = p - static_cast<int>(AnimatedProperty::ColorR);
            target.color[i] = true;
            target.colorValue[i] = v;
        } else {
            // Whatever follows ColorA is taken as the active flag, on from 0.5 upwards: 0.49 is
            // off, 0.5 is on.
            target.active = true;
            target.activeValue = v >= 0.5f;
        }
    }
    for (auto& [path, target] : targets) {
        if (target.transform != nullptr) {
            Apply(target);
        }
    }
}

float WrapClipTime(float time, float length, WrapMode mode) {
    // Also keeps the fmod calls below from dividing by zero.
    if (length <= 0.0f) {
        return 0.0f;
    }
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so negative results are moved up by one length:
            // with length 2, -0.5 becomes 1.5. A time of exactly 2 becomes 0.
            const float t = std::fmod(time, length);
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One period is there and back. With length 2, time 3 lies on the way back and gives 4
            // - 3 = 1.
            float t = std::fmod(time, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            return t <= length ? t : 2.0f * length - t;
        }
        default:
            return std::clamp(time, 0.0f, length);
    }
}

}  // namespace Engine
