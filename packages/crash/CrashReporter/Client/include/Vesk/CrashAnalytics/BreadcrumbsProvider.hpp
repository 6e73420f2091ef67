#pragma once
// Breadcrumbs: the short messages that led up to a crash, kept for the whole run. Each
// carries where and when it was logged: on the main thread the real time since start-up
// and the frame number, on any other thread that thread's id.
//
//   [02:05:046](frame: 7000): Level loaded      main thread, 125.456 s, frame 7000
//   Thread Id: 12: Soft crashing in thread.       another thread
//
// Backslashes, double quotes and line feeds in the message are escaped, so the text in
// double quotes is a JSON string literal for the common characters.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Vesk::CrashAnalytics {

class Breadcrumb {
public:
    // A main-thread breadcrumb at realtime t (seconds) and frame.
    static Breadcrumb OnMainThread(std::string_view message, float realtimeSinceStartup, std::int32_t frameCount);
    // A breadcrumb of the thread with this id.
    static Breadcrumb OnThread(std::string_view message, std::int32_t threadId);

    // "\" -> "\\", then "\"" -> "\\\"", then line feed -> "\\n"; other characters stay.
    static std::string Escape(std::string_view message);
    // "[mm:ss:hhh]": floor(t / 60), t mod 60 and (t mod 1) x 100, each rounded half to even,
    // so 59.7 s reads [00:60:070].
    static std::string TimeText(float realtimeSinceStartup);

    std::int32_t FrameCount() const noexcept { return frameCount_; }
    const std::string& Timestamp() const noexcept { return timestamp_; }
    const std::string& Message() const noexcept { return message_; }
    bool Threaded() const noexcept { return threaded_; }
    std::int32_t ThreadId() const noexcept { return threadId_; }
    // The full text, built once at construction.
    const std::string& ToString() const noexcept { return text_; }

private:
    Breadcrumb() = default;

    std::int32_t frameCount_ = 0;
    std::string timestamp_;
    std::string message_;
    bool threaded_ = false;
    std::int32_t threadId_ = 0;
    std::string text_;
};

class IBreadcrumbsProvider {
public:
    virtual ~IBreadcrumbsProvider() = default;
    // Every breadcrumb's text, oldest first, as a new list.
    virtual std::vector<std::string> GetBreadcrumbs() const = 0;
    // Adds a breadcrumb logged now on the calling thread and returns it.
    virtual Breadcrumb LogBreadcrumb(std::string_view message) = 0;
};

// Any thread may log and read; the list is guarded by a lock held only while it is
// copied or appended to.
class BreadcrumbsProvider final : public IBreadcrumbsProvider {
public:
    // The calling thread is taken as the main thread.
    BreadcrumbsProvider();

    std::vector<std::string> GetBreadcrumbs() const override;
    Breadcrumb LogBreadcrumb(std::string_view message) override;

    // A small stable id of the calling thread (1, 2, ... in order of first use).
    static std::int32_t CurrentThreadId() noexcept;

private:
    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Breadcrumb> breadcrumbs_;
};

}  // namespace Vesk::CrashAnalytics
