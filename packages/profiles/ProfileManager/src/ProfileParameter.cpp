#include "Vesk/Performance/ProfileParameter.hpp"

#include "Vesk/Performance/ProfileParameters.hpp"

namespace Vesk::Performance {

void ProfileParameter<>::ThrowInvalidCast(const std::type_info& from, const std::type_info& to) {
    (void)from;
    (void)to;
    throw Runtime::InvalidCastException("Specified cast is not valid.");
}

std::int32_t TextureParameterBase::GetHashCode() const {
    if (value_ == nullptr) {
        return ProfileParameter<Engine::Texture2DPtr>::GetHashCode();
    }
    const std::uint32_t content = static_cast<std::uint32_t>(value_->id() * 31u + value_->version());
    return static_cast<std::int32_t>(23u * content);
}

void KeyframeCurveParameter::SetValue(const ProfileParameter<>& parameter) {
    const auto& other = Typed(parameter);
    if (other.Value() == nullptr) {
        value_ = nullptr;
        return;
    }
    if (value_ == nullptr || value_ == other.Value()) {
        value_ = std::make_shared<Engine::AnimationCurve>(other.Value()->keys());
        return;
    }
    *value_ = Engine::AnimationCurve(other.Value()->keys());
}

std::unique_ptr<ProfileParameter<>> KeyframeCurveParameter::Clone() const {
    auto copy = value_ != nullptr ? std::make_shared<Engine::AnimationCurve>(value_->keys()) : nullptr;
    return std::make_unique<KeyframeCurveParameter>(std::move(copy), OverrideState());
}

}  // namespace Vesk::Performance
