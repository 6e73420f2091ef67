#pragma once
// In-place operations on lists and arrays.
#include <Runtime/Exceptions.hpp>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/Utilities/SystemRandom.hpp"

namespace Vesk::Shared::Common {

class ListExtensions {
public:
    // Reorders the list in place: for each position i draws j uniformly over the whole
    // list and exchanges the two. Exactly Count numbers are drawn, so the same list and
    // generator state give the same order. An empty list draws nothing.
    template <typename List, typename Random>
    static void Shuffle(List& list, Random& random) {
        const int n = static_cast<int>(std::size(list));
        if (n < 1) {
            return;
        }
        for (int i = 0; i < n; ++i) {
            const int j = random.Next(n);
            auto first = list[static_cast<std::size_t>(j)];
            auto second = list[static_cast<std::size_t>(i)];
            list[static_cast<std::size_t>(i)] = std::move(first);
            list[static_cast<std::size_t>(j)] = std::move(second);
        }
    }

    // Shuffle with the process-wide generator (main thread only).
    template <typename List>
    static void Shuffle(List& list) {
        Shuffle(list, SharedRandom());
    }

    template <typename T>
    static T RemoveLast(std::vector<T>& list) {
        if (list.empty()) {
            throw Runtime::InvalidOperationException("Cannot remove element from empty list");
        }
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    // An empty list gives T's default value and stays as it is.
    template <typename T>
    static T RemoveLastIfAny(std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        return RemoveLast(list);
    }

    // Sorts by a comparison returning <0, 0 or >0. Not stable.
    template <typename Array, typename Comparison>
    static void Sort(Array& array, Comparison comparison) {
        std::sort(std::begin(array), std::end(array),
                  [&](const auto& x, const auto& y) { return std::invoke(comparison, x, y) < 0; });
    }

    // Ascending by the selected key; the selector runs for both sides of every comparison.
    template <typename Array, typename Selector>
    static void SortBy(Array& array, Selector sortValueSelector) {
        std::sort(std::begin(array), std::end(array), [&](const auto& x, const auto& y) {
            return std::invoke(sortValueSelector, x) < std::invoke(sortValueSelector, y);
        });
    }

    template <typename Array, typename Selector>
    static void SortByDecending(Array& array, Selector sortValueSelector) {
        std::sort(std::begin(array), std::end(array), [&](const auto& x, const auto& y) {
            return std::invoke(sortValueSelector, y) < std::invoke(sortValueSelector, x);
        });
    }

    static SystemRandom& SharedRandom();
};

}  // namespace Vesk::Shared::Common
