#pragma once
// An optional value in a savable form: a flag and the value (T's default when absent).
#include <optional>

namespace Vesk::Shared::EngineCommon {

template <typename T>
class SerializableNullable {
public:
    SerializableNullable() = default;
    SerializableNullable(const std::optional<T>& optional) { SetValue(optional); }  // NOLINT: conversion

    std::optional<T> Value() const { return hasValue ? std::optional<T>(value) : std::nullopt; }
    void SetValue(const std::optional<T>& optional) {
        hasValue = optional.has_value();
        value = optional.value_or(T{});
    }
    operator std::optional<T>() const { return Value(); }  // NOLINT: conversion

    bool hasValue = false;
    T value{};
};

}  // namespace Vesk::Shared::EngineCommon
