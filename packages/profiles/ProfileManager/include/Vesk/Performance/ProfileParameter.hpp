#pragma once
// Typed, overridable settings. A parameter holds one value and an override flag; when a
// profile's component overrides the stack's component, only parameters whose flag is set
// copy their value (ProfileComponent::Override).
//
// ProfileParameter<> is the untyped base; ProfileParameter<T> holds a T. The kinds with a
// limit (Min/Max/Clamped/FloatRange) apply it only in SetValue(T): the constructor, Override
// and SetValue(parameter) store values as given.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include <Runtime/Exceptions.hpp>

#include "Vesk/Performance/ParameterValue.hpp"

namespace Vesk::Performance {

template <typename T = void>
class ProfileParameter;

template <>
class ProfileParameter<void> {
public:
    static constexpr std::string_view DebuggerDisplay = "{value} ({overrideState})";

    virtual ~ProfileParameter() = default;
    ProfileParameter(const ProfileParameter&) = delete;
    ProfileParameter& operator=(const ProfileParameter&) = delete;

    virtual bool OverrideState() const { return overrideState_; }
    virtual void SetOverrideState(const bool state) { overrideState_ = state; }

    // Stores the other parameter's value as it is (no limit). Throws InvalidCastException
    // when it holds another value type.
    virtual void SetValue(const ProfileParameter<>& parameter) = 0;

    // The owning component was enabled or disabled; nothing by default.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The owning component or the stack lets go of the parameter.
    virtual void Release() {}

    // A plain ProfileParameter<T> with the same value and flag (no limits, no extra fields).
    virtual std::unique_ptr<ProfileParameter<>> Clone() const = 0;

    // Same runtime class and equal values; the flags are not compared.
    virtual bool Equals(const ProfileParameter<>* other) const = 0;
    // 17 * 23 + flag, then * 23 + the value's hash when the value is not the default.
    virtual std::int32_t GetHashCode() const = 0;
    // "<value> (<flag>)".
    virtual std::string ToString() const = 0;

    // Reads the value from a profile asset; throws FormatException naming `where`.
    virtual void ReadValue(const nlohmann::json& value, std::string_view where) = 0;

    // The value of a ProfileParameter<T>; InvalidCastException for another T.
    template <typename T>
    const T& GetValue() const;

protected:
    ProfileParameter() = default;

    [[noreturn]] static void ThrowInvalidCast(const std::type_info& from, const std::type_info& to);

private:
    bool overrideState_ = false;
};

template <typename T>
class ProfileParameter : public ProfileParameter<> {
public:
    using ValueType = T;

    ProfileParameter() = default;
    ProfileParameter(T value, const bool overrideState) : value_(std::move(value)) { SetOverrideState(overrideState); }

    const T& Value() const noexcept { return value_; }
    // The kinds with a limit apply it here.
    void SetValue(const T& value) { value_ = Limit(value); }
    using ProfileParameter<>::SetValue;

    // Sets the flag, then stores x as it is.
    void Override(const T& x) {
        SetOverrideState(true);
        value_ = x;
    }

    void SetValue(const ProfileParameter<>& parameter) override { value_ = Typed(parameter).value_; }

    std::unique_ptr<ProfileParameter<>> Clone() const override {
        return std::make_unique<ProfileParameter<T>>(value_, OverrideState());
    }

    bool Equals(const ProfileParameter<T>* other) const {
        if (other == nullptr) {
            return false;
        }
        return other == this || ParameterValue<T>::Equal(value_, other->value_);
    }
    bool Equals(const ProfileParameter<>* other) const override {
        if (other == nullptr) {
            return false;
        }
        if (other == this) {
            return true;
        }
        if (typeid(*other) != typeid(*this)) {
            return false;
        }
        return Equals(static_cast<const ProfileParameter<T>*>(other));
    }

    std::int32_t GetHashCode() const override {
        std::uint32_t hash = 17u * 23u + (OverrideState() ? 1u : 0u);
        if (!ParameterValue<T>::Equal(value_, T{})) {
            hash = hash * 23u + static_cast<std::uint32_t>(ParameterValue<T>::Hash(value_));
        }
        return static_cast<std::int32_t>(hash);
    }

    std::string ToString() const override {
        return ParameterValue<T>::Text(value_) + " (" + (OverrideState() ? "True" : "False") + ")";
    }

    void ReadValue(const nlohmann::json& value, const std::string_view where) override {
        value_ = ParameterValue<T>::Read(value, where);
    }

    explicit operator T() const { return value_; }

    // True when the value is not a null reference and equals rhs.
    friend bool operator==(const ProfileParameter<T>& lhs, const T& rhs) {
        return !ParameterValue<T>::IsNullReference(lhs.value_) && ParameterValue<T>::Equal(lhs.value_, rhs);
    }

protected:
    virtual T Limit(const T& value) const { return value; }

    static const ProfileParameter<T>& Typed(const ProfileParameter<>& parameter) {
        const auto* typed = dynamic_cast<const ProfileParameter<T>*>(&parameter);
        if (typed == nullptr) {
            ThrowInvalidCast(typeid(parameter), typeid(ProfileParameter<T>));
        }
        return *typed;
    }

    T value_{};
};

template <typename T>
const T& ProfileParameter<>::GetValue() const {
    const auto* typed = dynamic_cast<const ProfileParameter<T>*>(this);
    if (typed == nullptr) {
        ThrowInvalidCast(typeid(*this), typeid(ProfileParameter<T>));
    }
    return typed->Value();
}

}  // namespace Vesk::Performance
