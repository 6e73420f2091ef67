#pragma once
// Entries of the fluent guard form. The entries hold nothing: a clause never reads
// the entry it is called on, so Guard::Against, Throw::When and a default-made
// entry all work alike.
//
//   field_ = Guard::Against.Null(store, "store");
//   Throw::When.OutOfRange(volume, "volume", 0.0f, 1.0f);
//
// The member forms below forward to the static clauses (defined in Guard.hpp).
#include <optional>
#include <string_view>

namespace Vesk::Shared::Common {

// A parameter name or message that may be absent (absent is not "").
using GuardText = std::optional<std::string_view>;

struct IGuardClause {
    template <typename... A> decltype(auto) Null(A&&... args) const;
    template <typename... A> decltype(auto) NullOrEmpty(A&&... args) const;
    template <typename... A> decltype(auto) NullOrWhitespace(A&&... args) const;
    template <typename... A> decltype(auto) Default(A&&... args) const;
    template <typename... A> decltype(auto) NotDefault(A&&... args) const;
    template <typename... A> decltype(auto) Negative(A&&... args) const;
    template <typename... A> decltype(auto) NegativeOrZero(A&&... args) const;
    template <typename... A> decltype(auto) Zero(A&&... args) const;
    template <typename... A> decltype(auto) OutOfRange(A&&... args) const;
    template <typename... A> decltype(auto) IndexOutOfRange(A&&... args) const;
};

struct IGuardAgainstClause : IGuardClause {};
struct IThrowGuardClause : IGuardClause {};

}  // namespace Vesk::Shared::Common
