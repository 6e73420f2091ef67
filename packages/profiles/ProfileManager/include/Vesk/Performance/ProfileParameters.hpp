/*
 * Fixes the value type of ProfileParameter<T> for the settings a component can declare, and gives
 * some kinds a Limit override. A typed write goes through SetValue(T), which stores what the
 * virtual Limit returns; Override, ReadValue and the inherited SetValue(parameter) write the value
 * directly. That inherited copy checks only T, so kinds with the same T can exchange values,
 * whereas Equals also demands the same runtime class. The inherited Clone returns a plain
 * ProfileParameter<T>, so limits and editor options do not travel with it.
 */
#pragma once
// The parameter kinds. Every kind takes (value, overrideState = false); the kinds with a
// limit store the value first and the limits after it, and apply the limit only in
// SetValue(T), so a value given at construction survives until the first write.
#include <algorithm>
#include <memory>
#include <string>

#include <Engine/AnimationCurve.hpp>
#include <Engine/Material.hpp>
#include <Engine/Texture2D.hpp>
#include <glm/glm.hpp>

#include "Vesk/Performance/ProfileParameter.hpp"

namespace Vesk::Performance {

class BoolParameter : public ProfileParameter<bool> {
public:
    enum class DisplayType { Checkbox = 0, EnumPopup = 1 };

    explicit BoolParameter(const bool value, const bool overrideState = false)
        : ProfileParameter<bool>(value, overrideState) {}
    // DisplayType is a scoped enum and does not convert from bool, so BoolParameter(true, true)
    // sets the flag through the constructor above; this one needs an explicit display type.
    BoolParameter(const bool value, const DisplayType displayMode, const bool overrideState = false)
        : ProfileParameter<bool>(value, overrideState), DisplayMode(displayMode) {}

    DisplayType DisplayMode = DisplayType::Checkbox;
};

// The value type is unsigned, so SetValue(parameter) between this kind and IntParameter throws
// InvalidCastException.
class LayerBitsParameter : public ProfileParameter<std::uint32_t> {
public:
    explicit LayerBitsParameter(const std::uint32_t value, const bool overrideState = false)
        : ProfileParameter<std::uint32_t>(value, overrideState) {}
};

// The limited integer kinds derive from this one and remain ProfileParameter<std::int32_t>, so
// GetValue<std::int32_t>() reads them too.
class IntParameter : public ProfileParameter<std::int32_t> {
public:
    explicit IntParameter(const std::int32_t value, const bool overrideState = false)
        : ProfileParameter<std::int32_t>(value, overrideState) {}
};

class MinIntParameter : public IntParameter {
public:
    // The base stores value before Min is set and Limit is not run: value 0 with min 1 reads 0
    // until SetValue(0) turns it into 1.
    MinIntParameter(const std::int32_t value, const std::int32_t min, const bool overrideState = false)
        : IntParameter(value, overrideState), Min(min) {}
    // Read at each typed write; changing it leaves the stored value alone until the next
    // SetValue(T).
    std::int32_t Min;

protected:
    std::int32_t Limit(const std::int32_t& v) const override { return std::max(v, Min); }
};

class MaxIntParameter : public IntParameter {
public:
    MaxIntParameter(const std::int32_t value, const std::int32_t max, const bool overrideState = false)
        : IntParameter(value, overrideState), Max(max) {}
    std::int32_t Max;

protected:
    // There is no lower bound: with Max 10, SetValue(25) stores 10 and SetValue(-4) stores -4.
    std::int32_t Limit(const std::int32_t& v) const override { return std::min(v, Max); }
};

class ClampedIntParameter : public IntParameter {
public:
    // With min 0 and max 10, a later typed write of -3 stores 0, 25 stores 10 and 7 stays 7.
    ClampedIntParameter(const std::int32_t value, const std::int32_t min, const std::int32_t max,
                        const bool overrideState = false)
        : IntParameter(value, overrideState), Min(min), Max(max) {}
    std::int32_t Min;
    std::int32_t Max;

protected:
    // Below Min gives Min, otherwise at most Max (so Min wins when the limits cross).
    std::int32_t Limit(const std::int32_t& v) const override { return v < Min ? Min : std::min(v, Max); }
};

class FloatParameter : public ProfileParameter<float> {
public:
    explicit FloatParameter(const float value, const bool overrideState = false)
        : ProfileParameter<float>(value, overrideState) {}
};

class MinFloatParameter : public FloatParameter {
public:
    MinFloatParameter(const float value, const float min, const bool overrideState = false)
        : FloatParameter(value, overrideState), Min(min) {}
    float Min;

protected:
    // The argument order matters for NaN: std::max returns its first argument when the comparison
    // is false, so a NaN v is stored as NaN.
    float Limit(const float& v) const override { return std::max(v, Min); }
};

class MaxFloatParameter : public FloatParameter {
public:
    MaxFloatParameter(const float value, const float max, const bool overrideState = false)
        : FloatParameter(value, overrideState), Max(max) {}
    float Max;

protected:
    float Limit(const float& v) const override { return std::min(v, Max); }
};

class ClampedFloatParameter : public FloatParameter {
public:
    ClampedFloatParameter(const float value, const float min, const float max, const bool overrideState = false)
        : FloatParameter(value, overrideState), Min(min), Max(max) {}
    float Min;
    float Max;

protected:
    float Limit(const float& v) const override { return v < Min ? Min : std::min(v, Max); }
};

// x is the low end, y the high end; each end is limited on its own.
class FloatRangeParameter : public ProfileParameter<glm::vec2> {
public:
    FloatRangeParameter(const glm::vec2 value, const float min, const float max, const bool overrideState = false)
        : ProfileParameter<glm::vec2>(value, overrideState), Min(min), Max(max) {}
    float Min;
    float Max;

protected:
    // Only x is raised and only y is lowered: with Min 0 and Max 1, (-0.5, 2) becomes (0, 1). The
    // two ends are not compared with each other.
    glm::vec2 Limit(const glm::vec2& v) const override { return {std::max(v.x, Min), std::min(v.y, Max)}; }
};

// r, g, b, a.
class ColorParameter : public ProfileParameter<glm::vec4> {
public:
    explicit ColorParameter(const glm::vec4 value, const bool overrideState = false)
        : ProfileParameter<glm::vec4>(value, overrideState) {}
    // Takes all three display options together; a lone bool, as in ColorParameter(c, true), picks
    // the constructor above and sets the override flag.
    ColorParameter(const glm::vec4 value, const bool hdr, const bool showAlpha, const bool showEyeDropper,
                   const bool overrideState = false)
        : ProfileParameter<glm::vec4>(value, overrideState), Hdr(hdr), ShowAlpha(showAlpha),
          ShowEyeDropper(showEyeDropper) {}
    // Editor display options.
    bool Hdr = false;
    bool ShowAlpha = true;
    bool ShowEyeDropper = true;
};

// Shares glm::vec2 with FloatRangeParameter, so each accepts the other's value through
// SetValue(parameter), and a range filled that way is not limited.
class Vector2Parameter : public ProfileParameter<glm::vec2> {
public:
    explicit Vector2Parameter(const glm::vec2 value, const bool overrideState = false)
        : ProfileParameter<glm::vec2>(value, overrideState) {}
};

class Vector3Parameter : public ProfileParameter<glm::vec3> {
public:
    explicit Vector3Parameter(const glm::vec3 value, const bool overrideState = false)
        : ProfileParameter<glm::vec3>(value, overrideState) {}
};

// Values can be copied to and from ColorParameter, yet Equals between the two is false even for
// equal numbers.
class Vector4Parameter : public ProfileParameter<glm::vec4> {
public:
    explicit Vector4Parameter(const glm::vec4 value, const bool overrideState = false)
        : ProfileParameter<glm::vec4>(value, overrideState) {}
};

class Int2Parameter : public ProfileParameter<glm::ivec2> {
public:
    explicit Int2Parameter(const glm::ivec2 value, const bool overrideState = false)
        : ProfileParameter<glm::ivec2>(value, overrideState) {}
};

class Int3Parameter : public ProfileParameter<glm::ivec3> {
public:
    explicit Int3Parameter(const glm::ivec3 value, const bool overrideState = false)
        : ProfileParameter<glm::ivec3>(value, overrideState) {}
};

// Texture kinds share one value type, a texture reference. Their hash is the generic one
// for no texture and otherwise 23 times the texture's content hash (its id and version).
class TextureParameterBase : public ProfileParameter<Engine::Texture2DPtr> {
public:
    // A clone does not use this override: it is a plain ProfileParameter<Engine::Texture2DPtr> and
    // hashes a texture the generic way.
    std::int32_t GetHashCode() const override;

protected:
    TextureParameterBase(Engine::Texture2DPtr value, const bool overrideState)
        : ProfileParameter<Engine::Texture2DPtr>(std::move(value), overrideState) {}
};

class TextureParameter : public TextureParameterBase {
public:
    explicit TextureParameter(Engine::Texture2DPtr value, const bool overrideState = false)
        : TextureParameterBase(std::move(value), overrideState) {}
    TextureParameter(Engine::Texture2DPtr value, std::string dimension, const bool overrideState = false)
        : TextureParameterBase(std::move(value), overrideState), Dimension(std::move(dimension)) {}
    // The texture dimension the editor accepts.
    std::string Dimension = "any";
};

class Texture2DParameter : public TextureParameterBase {
public:
    explicit Texture2DParameter(Engine::Texture2DPtr value, const bool overrideState = false)
        : TextureParameterBase(std::move(value), overrideState) {}
};

class Texture3DParameter : public TextureParameterBase {
public:
    explicit Texture3DParameter(Engine::Texture2DPtr value, const bool overrideState = false)
        : TextureParameterBase(std::move(value), overrideState) {}
};

// Differs from the other texture kinds by class alone: it accepts their values through
// SetValue(parameter), but is not Equals to them even with the same texture.
class CubemapParameter : public TextureParameterBase {
public:
    explicit CubemapParameter(Engine::Texture2DPtr value, const bool overrideState = false)
        : TextureParameterBase(std::move(value), overrideState) {}
};

// The engine renders into its own targets; a render texture is a texture reference here.
class RenderTextureParameter : public TextureParameterBase {
public:
    explicit RenderTextureParameter(Engine::Texture2DPtr value, const bool overrideState = false)
        : TextureParameterBase(std::move(value), overrideState) {}
};

// Holds its own curve: SetValue copies the other's keyframes instead of sharing its curve,
// and a clone gets a copy.
class KeyframeCurveParameter : public ProfileParameter<std::shared_ptr<Engine::AnimationCurve>> {
public:
    // Keeps the pointer it is given, so the curve stays shared with the caller; SetValue(curve)
    // and Override(curve) share it in the same way.
    explicit KeyframeCurveParameter(std::shared_ptr<Engine::AnimationCurve> value, const bool overrideState = false)
        : ProfileParameter<std::shared_ptr<Engine::AnimationCurve>>(std::move(value), overrideState) {}

    // The inherited version would store the same pointer, and a keyframe edited through one
    // parameter would then change the other. Declaring SetValue here hides the inherited
    // overloads, so the using line below is needed to keep SetValue(curve) callable.
    void SetValue(const ProfileParameter<>& parameter) override;
    using ProfileParameter<std::shared_ptr<Engine::AnimationCurve>>::SetValue;
    std::unique_ptr<ProfileParameter<>> Clone() const override;
};

// Unlike the curve kind, this one copies only the reference: after SetValue(parameter) or Clone
// both parameters point to the same Material, and a change to it shows through both.
class MaterialParameter : public ProfileParameter<std::shared_ptr<Engine::Material>> {
public:
    explicit MaterialParameter(std::shared_ptr<Engine::Material> value, const bool overrideState = false)
        : ProfileParameter<std::shared_ptr<Engine::Material>>(std::move(value), overrideState) {}
};

}  // namespace Vesk::Performance
