#pragma once
// Ids a stand-in hands out: request and task ids are int64 counted from 1 (never the
// invalid -1); observer ids are uint32 and never 0. One mutex per table.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace StandinCore {

template <typename Value>
class IdTable {
public:
    std::int64_t Add(Value value) {
        const std::lock_guard lock(mutex_);
        const std::int64_t id = next_++;
        entries_.emplace(id, std::move(value));
        return id;
    }
    // Removes the entry; answers whether there was one.
    std::optional<Value> Take(const std::int64_t id) {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(id);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        Value value = std::move(found->second);
        entries_.erase(found);
        return value;
    }
    bool Contains(const std::int64_t id) const {
        const std::lock_guard lock(mutex_);
        return entries_.count(id) != 0;
    }
    std::size_t Size() const {
        const std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    mutable std::mutex mutex_;
    std::int64_t next_ = 1;
    std::map<std::int64_t, Value> entries_;
};

class ObserverIds {
public:
    // `last` is the id handed out before the first Next (tests start near the wrap).
    explicit ObserverIds(const std::uint32_t last = 0) : last_(last) {}

    std::uint32_t Next() {
        const std::lock_guard lock(mutex_);
        if (++last_ == 0) {
            ++last_;
        }
        return last_;
    }

private:
    std::mutex mutex_;
    std::uint32_t last_;
};

}  // namespace StandinCore
