/*
 * Runs work on a worker's own thread, on whichever thread calls RunAll, or at once in the caller,
 * as Deliver's mode selects. A Worker takes jobs in posting order, one at a time, with its lock
 * released while a job runs. Destroying it finishes the queue and joins; retiring it from its own
 * thread drops the queue and parks the object until unload, since a thread cannot join itself.
 */
#include "StandinCore/Delivery.hpp"

#include <vector>

#include "thread_signal_stack.h"

namespace StandinCore {

namespace {

// Workers retired from their own thread, joined when the library is unloaded.
struct RetiredWorkers {
    std::mutex mutex;
    std::vector<std::unique_ptr<Worker>> workers;

    ~RetiredWorkers() {
        // Declared outside the lock's scope, so the joins run after the mutex is released.
        std::vector<std::unique_ptr<Worker>> joining;
        {
            const std::lock_guard lock(mutex);
            joining.swap(workers);
        }
    }
};

RetiredWorkers& Retired() {
    static RetiredWorkers retired;
    return retired;
}

}  // namespace

Worker::Worker() : thread_([this] { Run(); }) {}

Worker::~Worker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::Post(Work work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void Worker::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool Worker::IsCurrentThread() const {
    return thread_.get_id() == std::this_thread::get_id();
}

void Worker::Retire(std::unique_ptr<Worker> worker) {
    if (!worker || !worker->IsCurrentThread()) {
        return;  // destroyed here: runs what is queued and joins
    }
    // Swapped out so that the dropped jobs' captures are destroyed outside the worker's lock,
    // which their destructors may need.
    std::deque<Work> dropped;
    {
        const std::lock_guard lock(worker->mutex_);
        worker->stopping_ = true;
        dropped.swap(worker->queue_);
    }
    dropped.clear();
    RetiredWorkers& retired = Retired();
    const std::lock_guard lock(retired.mutex);
    retired.workers.push_back(std::move(worker));
}

void Worker::Run() {
    const ThreadSignalStack::Scope signalStack;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;  // stopping, and everything queued has run
        }
        Work work = std::move(queue_.front());
        queue_.pop_front();
        // Marks the popped job as unfinished: the queue may already be empty, yet Drain must still
        // wait for it.
        busy_ = true;
        lock.unlock();
        work();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

void GameQueue::Post(Work work) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

std::size_t GameQueue::RunAll() {
    // Work posted by a running job lands in the emptied queue and waits for the next RunAll, so a
    // job that reposts itself cannot loop here.
    std::deque<Work> batch;
    {
        const std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (Work& work : batch) {
        work();
    }
    return batch.size();
}

std::size_t GameQueue::Pending() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}

void Deliver(const DeliveryMode mode, Work work, Worker& worker, GameQueue& game) {
    switch (mode) {
        case DeliveryMode::Inline:
            work();
            return;
        case DeliveryMode::Worker:
            worker.Post(std::move(work));
            return;
        case DeliveryMode::Game:
            game.Post(std::move(work));
            return;
    }
}

}  // namespace StandinCore
