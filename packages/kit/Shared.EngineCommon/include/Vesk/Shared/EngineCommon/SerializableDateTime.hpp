#pragma once
// A date-time saved as its tick count; the kind is not kept.
#include <Runtime/DateTime.hpp>

#include <cstdint>
#include <optional>

namespace Vesk::Shared::EngineCommon {

class SerializableDateTime {
public:
    SerializableDateTime() = default;
    SerializableDateTime(const Runtime::DateTime& dateTime) { SetValue(dateTime); }  // NOLINT: conversion

    // Ticks outside the date-time range throw ArgumentOutOfRangeException here.
    Runtime::DateTime Value() const { return Runtime::DateTime(ticks, Runtime::DateTimeKind::Unspecified); }
    void SetValue(const Runtime::DateTime& dateTime) { ticks = dateTime.Ticks(); }
    operator Runtime::DateTime() const { return Value(); }  // NOLINT: conversion

    // No object gives no value.
    static std::optional<Runtime::DateTime> ToOptional(const SerializableDateTime* dateTime) {
        return dateTime == nullptr ? std::nullopt : std::optional<Runtime::DateTime>(dateTime->Value());
    }

    std::int64_t ticks = 0;
};

}  // namespace Vesk::Shared::EngineCommon
