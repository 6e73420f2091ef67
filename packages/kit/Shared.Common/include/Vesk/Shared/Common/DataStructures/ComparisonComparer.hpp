#pragma once
// A comparer object around a comparison function (negative, zero, positive).
#include <Runtime/Exceptions.hpp>

#include <any>
#include <functional>
#include <utility>

namespace Vesk::Shared::Common {

template <typename T>
class ComparisonComparer {
public:
    using Comparison = std::function<int(const T&, const T&)>;

    explicit ComparisonComparer(Comparison comparison) : comparison_(std::move(comparison)) {}

    int Compare(const T& x, const T& y) const { return comparison_(x, y); }

    // The untyped form: both objects must hold a T, else InvalidCastException.
    int Compare(const std::any& o1, const std::any& o2) const {
        const T* const x = std::any_cast<T>(&o1);
        const T* const y = std::any_cast<T>(&o2);
        if (x == nullptr || y == nullptr) {
            throw Runtime::InvalidCastException("Specified cast is not valid.");
        }
        return comparison_(*x, *y);
    }

private:
    Comparison comparison_;
};

}  // namespace Vesk::Shared::Common
