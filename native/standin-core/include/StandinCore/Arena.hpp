#pragma once
// Results a stand-in hands to the caller (texts, arrays) stay valid until their free
// call or the instance's free: the arena owns them until then.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace StandinCore {

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { ReleaseAll(); }

    // A malloc'd NUL-terminated copy owned by the arena.
    const char* Keep(const std::string_view text) {
        auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (copy == nullptr) {
            return nullptr;
        }
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        const std::lock_guard lock(mutex_);
        blocks_.push_back(copy);
        return copy;
    }
    // Frees one block handed out by Keep; answers whether it was the arena's.
    bool Release(const void* block) {
        const std::lock_guard lock(mutex_);
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
            if (*it == block) {
                std::free(*it);
                blocks_.erase(it);
                return true;
            }
        }
        return false;
    }
    void ReleaseAll() {
        const std::lock_guard lock(mutex_);
        for (void* block : blocks_) {
            std::free(block);
        }
        blocks_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<void*> blocks_;
};

}  // namespace StandinCore
