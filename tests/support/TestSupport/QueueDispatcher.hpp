#pragma once
// A callback dispatcher that holds what it is given until the test runs it, so a test
// decides when the module's callbacks reach the game.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp>

namespace TestSupport {

class QueueDispatcher final : public Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher {
public:
    void Enqueue(std::function<void()> action) override { queue_.push_back(std::move(action)); }
    std::int32_t ExecutionQueueActionCount() const override { return static_cast<std::int32_t>(queue_.size()); }
    // Runs what is queued, in order; answers how many ran.
    std::size_t Run() {
        std::vector<std::function<void()>> queued;
        queued.swap(queue_);
        for (auto& action : queued) {
            action();
        }
        return queued.size();
    }

private:
    std::vector<std::function<void()>> queue_;
};

}  // namespace TestSupport
