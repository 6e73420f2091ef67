#pragma once
// Picks an item with probability proportional to its weight.
#include <chrono>
#include <random>
#include <vector>

namespace Pemble::Shared {

template <typename T>
class WeightedRandomBag {
public:
    WeightedRandomBag()
        : rand_(static_cast<std::mt19937_64::result_type>(
              std::chrono::system_clock::now().time_since_epoch().count())) {}

    // Weights are not checked.
    void AddEntry(T item, double weight) {
        accumulatedWeight_ += weight;
        entries_.push_back(Entry{accumulatedWeight_, std::move(item)});
    }

    // The empty value of T when the bag holds nothing.
    T GetRandom() {
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rand_) * accumulatedWeight_;
        for (const Entry& entry : entries_) {
            if (entry.accumulatedWeight >= r) {
                return entry.item;
            }
        }
        return T{};
    }

    // For tests: a fixed sequence.
    void SeedForTests(std::uint64_t seed) { rand_.seed(seed); }

private:
    struct Entry {
        double accumulatedWeight;
        T item;
    };

    std::vector<Entry> entries_;
    double accumulatedWeight_ = 0.0;
    std::mt19937_64 rand_;
};

}  // namespace Pemble::Shared
