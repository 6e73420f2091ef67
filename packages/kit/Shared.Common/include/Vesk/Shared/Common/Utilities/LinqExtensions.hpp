#pragma once
// Queries over sequences. Each enumerates its sequence once, in order.
#include <cstddef>
#include <functional>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Vesk::Shared::Common {

// The elements of a sequence followed by one more element, read lazily: nothing is
// read before enumeration and every enumeration reads the sequence anew.
template <typename Sequence, typename T>
class ConcatSequence {
public:
    ConcatSequence(const Sequence& original, T element) : original_(&original), element_(std::move(element)) {}

    class Iterator {
    public:
        using Inner = decltype(std::begin(std::declval<const Sequence&>()));
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;

        Iterator() = default;
        Iterator(const ConcatSequence* owner, Inner at, bool atElement, bool done)
            : owner_(owner), at_(at), atElement_(atElement), done_(done) {
            SkipToElementIfAtEnd();
        }

        const T& operator*() const { return atElement_ ? owner_->element_ : static_cast<const T&>(*at_); }
        Iterator& operator++() {
            if (atElement_) {
                atElement_ = false;
                done_ = true;
            } else {
                ++at_;
                SkipToElementIfAtEnd();
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const {
            if (done_ || other.done_) {
                return done_ == other.done_;
            }
            return atElement_ == other.atElement_ && (atElement_ || at_ == other.at_);
        }

    private:
        void SkipToElementIfAtEnd() {
            if (!done_ && !atElement_ && at_ == std::end(*owner_->original_)) {
                atElement_ = true;
            }
        }

        const ConcatSequence* owner_ = nullptr;
        Inner at_{};
        bool atElement_ = false;
        bool done_ = true;
    };

    Iterator begin() const { return Iterator(this, std::begin(*original_), false, false); }
    Iterator end() const { return Iterator(this, std::end(*original_), false, true); }

private:
    const Sequence* original_;
    T element_;
};

class LinqExtensions {
public:
    // Whether all elements are equal to the first. repeatingElement receives that
    // element (T's default for an empty sequence), or T's default when they differ.
    template <typename Sequence, typename T>
    static bool AreAllElementsSame(const Sequence& enumerable, T& repeatingElement) {
        auto it = std::begin(enumerable);
        const auto end = std::end(enumerable);
        if (it == end) {
            repeatingElement = T{};
            return true;
        }
        const T candidate = *it;
        for (++it; it != end; ++it) {
            if (!(*it == candidate)) {
                repeatingElement = T{};
                return false;
            }
        }
        repeatingElement = candidate;
        return true;
    }

    template <typename Sequence>
    static bool AreAllElementsSame(const Sequence& enumerable) {
        std::decay_t<decltype(*std::begin(enumerable))> discarded{};
        return AreAllElementsSame(enumerable, discarded);
    }

    // The first element with a given key wins; valueSelector is not called for the rest.
    template <typename Sequence, typename KeySelector, typename ValueSelector>
    static auto ToDictionary(const Sequence& elements, KeySelector keySelector, ValueSelector valueSelector) {
        using Element = decltype(*std::begin(elements));
        using Key = std::decay_t<std::invoke_result_t<KeySelector&, Element>>;
        using Value = std::decay_t<std::invoke_result_t<ValueSelector&, Element>>;
        std::unordered_map<Key, Value> map;
        for (const auto& element : elements) {
            Key key = std::invoke(keySelector, element);
            if (map.find(key) == map.end()) {
                map.emplace(std::move(key), std::invoke(valueSelector, element));
            }
        }
        return map;
    }

    // From (key, value) tuples or pairs: the last tuple with a given key wins.
    template <typename Sequence>
    static auto ToDictionary(const Sequence& elements) {
        using Element = std::decay_t<decltype(*std::begin(elements))>;
        using Key = std::decay_t<std::tuple_element_t<0, Element>>;
        using Value = std::decay_t<std::tuple_element_t<1, Element>>;
        std::unordered_map<Key, Value> map;
        for (const auto& element : elements) {
            map[std::get<0>(element)] = std::get<1>(element);
        }
        return map;
    }

    // The sequence must outlive the result.
    template <typename Sequence, typename T>
    static ConcatSequence<Sequence, T> Concat(const Sequence& original, T element) {
        return ConcatSequence<Sequence, T>(original, std::move(element));
    }

    // Position of the first element equal to elementToFind, or -1.
    template <typename Sequence, typename T>
    static int IndexOf(const Sequence& elements, const T& elementToFind) {
        int index = 0;
        for (const auto& element : elements) {
            if (element == elementToFind) {
                return index;
            }
            ++index;
        }
        return -1;
    }

    // Position of the first element the predicate accepts, or -1.
    template <typename Sequence, typename Predicate>
    static int FindIndex(const Sequence& elements, Predicate predicate) {
        int index = 0;
        for (const auto& element : elements) {
            if (std::invoke(predicate, element)) {
                return index;
            }
            ++index;
        }
        return -1;
    }

    // Calls action(element), or action(element, index) when the action takes an index.
    template <typename Sequence, typename Action>
    static void ForEach(Sequence&& elements, Action action) {
        int index = 0;
        for (auto&& element : elements) {
            if constexpr (std::is_invocable_v<Action&, decltype(element), int>) {
                std::invoke(action, element, index);
            } else {
                std::invoke(action, element);
            }
            ++index;
        }
    }
};

}  // namespace Vesk::Shared::Common
