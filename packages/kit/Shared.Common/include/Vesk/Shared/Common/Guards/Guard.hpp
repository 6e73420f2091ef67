/*
 * Joins the two entry objects to the static clause classes. A call on Against or When lands in an
 * IGuardClause member template, which passes itself and the forwarded arguments on, leaving
 * overload choice to the clause class. Callers need this header, since the members' deduced return
 * types require their bodies.
 */
#pragma once
// Guard clauses with fixed failure texts, written at the head of constructors and
// operations. A passing clause returns its input unchanged and allocates nothing;
// texts are built only when a check fails.
#include "Vesk/Shared/Common/Guards/IGuardClause.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsNegative.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsNull.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsOutOfRange.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsZero.hpp"

namespace Vesk::Shared::Common {

class Guard {
public:
    static constexpr IGuardAgainstClause Against{};
};

class Throw {
public:
    static constexpr IThrowGuardClause When{};
};

// Null takes and returns its input by value: a moved-in shared_ptr is moved through, an lvalue one
// is copied.
template <typename... A>
decltype(auto) IGuardClause::Null(A&&... args) const {
    return ThrowWhenArgumentIsNull::Null(*this, std::forward<A>(args)...);
}
// decltype(auto) keeps the reference the std::string overloads return, so the result must not
// outlive the argument.
template <typename... A>
decltype(auto) IGuardClause::NullOrEmpty(A&&... args) const {
    return ThrowWhenArgumentIsNull::NullOrEmpty(*this, std::forward<A>(args)...);
}
template <typename... A>
decltype(auto) IGuardClause::NullOrWhitespace(A&&... args) const {
    return ThrowWhenArgumentIsNull::NullOrWhitespace(*this, std::forward<A>(args)...);
}
// The refused value is T{} of the deduced type: for an int, 0 throws and 5 comes back.
template <typename... A>
decltype(auto) IGuardClause::Default(A&&... args) const {
    return ThrowWhenArgumentIsNull::Default(*this, std::forward<A>(args)...);
}
template <typename... A>
decltype(auto) IGuardClause::NotDefault(A&&... args) const {
    return ThrowWhenArgumentIsNull::NotDefault(*this, std::forward<A>(args)...);
}
template <typename... A>
decltype(auto) IGuardClause::Negative(A&&... args) const {
    return ThrowWhenArgumentIsNegative::Negative(*this, std::forward<A>(args)...);
}
template <typename... A>
decltype(auto) IGuardClause::NegativeOrZero(A&&... args) const {
    return ThrowWhenArgumentIsNegative::NegativeOrZero(*this, std::forward<A>(args)...);
}
template <typename... A>
decltype(auto) IGuardClause::Zero(A&&... args) const {
    return ThrowWhenArgumentIsZero::Zero(*this, std::forward<A>(args)...);
}
template <typename... A>
decltype(auto) IGuardClause::OutOfRange(A&&... args) const {
    return ThrowWhenArgumentIsOutOfRange::OutOfRange(*this, std::forward<A>(args)...);
}
// A forwarding pack cannot deduce a braced list, so an absent name is written std::nullopt, not
// {}.
template <typename... A>
decltype(auto) IGuardClause::IndexOutOfRange(A&&... args) const {
    return ThrowWhenArgumentIsOutOfRange::IndexOutOfRange(*this, std::forward<A>(args)...);
}

}  // namespace Vesk::Shared::Common
