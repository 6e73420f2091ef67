#pragma once
// Where a stand-in runs the callbacks of a request: inline on the calling thread, on a
// worker thread of the library, or on the game queue that the task queue's
// process_tasks drains on the main thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace StandinCore {

using Work = std::function<void()>;

// One background thread with a queue. The destructor runs what is queued and joins the
// thread, so a library joins its threads before it is unloaded.
class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(Work work);
    // Blocks until everything posted before the call has run.
    void Drain();
    // True on the worker's own thread (inside work it runs).
    bool IsCurrentThread() const;

    // Destroys the worker. From work the worker itself runs (a task that frees its owner),
    // joining would wait for itself: the worker then drops what is queued, stops once that
    // work returns, and is joined when the library is unloaded.
    static void Retire(std::unique_ptr<Worker> worker);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Work> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Work for the main thread, run by RunAll inside the frame pump.
class GameQueue {
public:
    void Post(Work work);
    // Runs what was queued before the call, in order; work queued meanwhile waits a frame.
    std::size_t RunAll();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<Work> queue_;
};

enum class DeliveryMode { Inline, Worker, Game };

// Runs the work by the mode: at once, on the worker, or on the game queue.
void Deliver(DeliveryMode mode, Work work, Worker& worker, GameQueue& game);

}  // namespace StandinCore
