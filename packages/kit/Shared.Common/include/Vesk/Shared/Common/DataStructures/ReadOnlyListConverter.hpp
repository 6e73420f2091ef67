#pragma once
// A read-only view of a list whose elements are converted on every read; nothing is
// stored and the source is never copied. The source must outlive the view.
//
//   const std::vector<int> ids{1, 2, 3};
//   ReadOnlyListConverter<int, std::string> texts(ids, [](int id) { return std::to_string(id); });
//   texts[1];   // "2"
#include <Runtime/Exceptions.hpp>

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace Vesk::Shared::Common {

namespace Detail {

// Element i of a list, with the list's own bounds error.
template <typename T>
const T& ElementAt(const std::vector<T>& list, const int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
    }
    return list[static_cast<std::size_t>(index)];
}

// Walks a view by index, converting each element as it is read.
template <typename View, typename TConverted>
class ConvertingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TConverted;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TConverted;

    ConvertingIterator(const View* view, const int index) : view_(view), index_(index) {}
    TConverted operator*() const { return (*view_)[index_]; }
    ConvertingIterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator==(const ConvertingIterator& other) const { return index_ == other.index_; }

private:
    const View* view_;
    int index_;
};

}  // namespace Detail

template <typename TOriginal, typename TConverted>
class ReadOnlyListConverter {
public:
    using Converter = std::function<TConverted(const TOriginal&)>;
    using Iterator = Detail::ConvertingIterator<ReadOnlyListConverter, TConverted>;

    ReadOnlyListConverter(const std::vector<TOriginal>& originalList, Converter converter)
        : originalList_(originalList), converter_(std::move(converter)) {}

    int Count() const { return static_cast<int>(originalList_.size()); }
    TConverted operator[](const int index) const { return converter_(Detail::ElementAt(originalList_, index)); }

    // Converts lazily, one element per step.
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

private:
    const std::vector<TOriginal>& originalList_;
    Converter converter_;
};

// As ReadOnlyListConverter, over the list the getter returns at each read.
template <typename TOriginal, typename TConverted>
class LazyReadOnlyListConverter {
public:
    using ListGetter = std::function<const std::vector<TOriginal>&()>;
    using Converter = std::function<TConverted(const TOriginal&)>;
    using Iterator = Detail::ConvertingIterator<LazyReadOnlyListConverter, TConverted>;

    LazyReadOnlyListConverter(ListGetter listGetter, Converter converter)
        : listGetter_(std::move(listGetter)), converter_(std::move(converter)) {}

    int Count() const { return static_cast<int>(OriginalList().size()); }
    TConverted operator[](const int index) const { return converter_(Detail::ElementAt(OriginalList(), index)); }

    // The count is taken from the list as it is when the walk begins.
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

private:
    const std::vector<TOriginal>& OriginalList() const { return listGetter_(); }

    ListGetter listGetter_;
    Converter converter_;
};

}  // namespace Vesk::Shared::Common
