#pragma once
// A two-dimensional table saved as a row-major list: cell (i, j) at i * columns + j.
#include <Runtime/Exceptions.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Mirel {

struct TableSize {
    std::int32_t x = 0;  // rows
    std::int32_t y = 0;  // columns
};

template <typename T>
class TableMatrix {
public:
    TableMatrix() = default;

    // From rows of equal length; ragged rows throw ArgumentException.
    explicit TableMatrix(const std::vector<std::vector<T>>& table) {
        size.x = static_cast<std::int32_t>(table.size());
        size.y = table.empty() ? 0 : static_cast<std::int32_t>(table.front().size());
        for (const auto& row : table) {
            if (static_cast<std::int32_t>(row.size()) != size.y) {
                throw Runtime::ArgumentException("All rows of a table must have the same length.", "table");
            }
            matrix.insert(matrix.end(), row.begin(), row.end());
        }
    }

    void SetValue(int i, int j, T value) { matrix[Index(i, j)] = std::move(value); }
    const T& GetValue(int i, int j) const { return matrix[Index(i, j)]; }

    TableSize Size() const noexcept { return size; }

    void OnBeforeSerialize() { list = matrix; }

    // A saved list shorter than rows x columns fails the load; extra cells are ignored.
    void OnAfterDeserialize() {
        const std::vector<T> saved = list.value_or(std::vector<T>{});
        const std::size_t cells = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
        if (saved.size() < cells) {
            throw Runtime::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
        }
        matrix.assign(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cells));
        list.reset();
    }

    // The cells row by row.
    auto begin() const { return matrix.begin(); }
    auto end() const { return matrix.end(); }

    // Saved: the size and, between a save and the next load, the cells.
    TableSize size;
    std::optional<std::vector<T>> list;

private:
    std::size_t Index(int i, int j) const {
        if (i < 0 || j < 0 || i >= size.x || j >= size.y) {
            throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(size.y) + static_cast<std::size_t>(j);
    }

    std::vector<T> matrix;
};

}  // namespace Mirel
