/*
 * Turns messages into escaped breadcrumb texts and keeps them in the order they were added.
 * LogBreadcrumb picks one of two layouts by the calling thread: the main thread's crumbs carry
 * engine time and frame, other threads' crumbs a small thread number. The list is shared by all
 * threads, so it is read and grown only under mutex_; the texts handed out are copies.
 */
#include "Vesk/CrashAnalytics/BreadcrumbsProvider.hpp"

#include <Engine/Time.hpp>

#include <atomic>
#include <cmath>

#include <fmt/format.h>

namespace Vesk::CrashAnalytics {

namespace {

void ReplaceAll(std::string& text, const std::string_view from, const std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // The search goes on behind the inserted text, so a backslash replaced by two is not found
        // again. The text searched for must not be empty, or the loop would never end.
        at += to.size();
    }
}

}  // namespace

std::string Breadcrumb::Escape(const std::string_view message) {
    std::string escaped(message);
    // Backslashes go first; done later, this step would double the ones added for quotes and line
    // breaks.
    ReplaceAll(escaped, "\\", "\\\\");
    ReplaceAll(escaped, "\"", "\\\"");
    ReplaceAll(escaped, "\n", "\\n");
    return escaped;
}

std::string Breadcrumb::TimeText(const float realtimeSinceStartup) {
    // The remainders are taken in single precision, as the clock is read, and rounded in
    // double; ties go to even.
    const float t = realtimeSinceStartup;
    // 75.25 seconds give minute 1, second 15 and hundredths 25, written as [01:15:025].
    const auto minutes = static_cast<std::int64_t>(std::floor(t / 60.0f));
    const auto seconds = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(std::fmod(t, 60.0f))));
    const auto hundredths =
        static_cast<std::int64_t>(std::nearbyint(static_cast<double>(std::fmod(t, 1.0f) * 100.0f)));
    return fmt::format("[{:02}:{:02}:{:03}]", minutes, seconds, hundredths);
}

Breadcrumb Breadcrumb::OnMainThread(const std::string_view message, const float realtimeSinceStartup,
                                    const std::int32_t frameCount) {
    Breadcrumb crumb;
    crumb.message_ = Escape(message);
    crumb.timestamp_ = TimeText(realtimeSinceStartup);
    crumb.frameCount_ = frameCount;
    crumb.text_ = crumb.timestamp_ + "(frame: " + std::to_string(frameCount) + "): " + crumb.message_;
    return crumb;
}

Breadcrumb Breadcrumb::OnThread(const std::string_view message, const std::int32_t threadId) {
    Breadcrumb crumb;
    crumb.message_ = Escape(message);
    crumb.threaded_ = true;
    crumb.threadId_ = threadId;
    crumb.text_ = "Thread Id: " + std::to_string(threadId) + ": " + crumb.message_;
    return crumb;
}

// The constructing thread is taken as the main thread, so the provider has to be built there.
BreadcrumbsProvider::BreadcrumbsProvider() : mainThread_(std::this_thread::get_id()) {}

// Numbers are given out from 1 in the order threads first ask, and a thread keeps its own for
// life; they are not the system's thread ids.
std::int32_t BreadcrumbsProvider::CurrentThreadId() noexcept {
    static std::atomic<std::int32_t> next{1};
    thread_local const std::int32_t id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

std::vector<std::string> BreadcrumbsProvider::GetBreadcrumbs() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(breadcrumbs_.size());
    for (const Breadcrumb& crumb : breadcrumbs_) {
        texts.push_back(crumb.ToString());
    }
    return texts;
}

Breadcrumb BreadcrumbsProvider::LogBreadcrumb(const std::string_view message) {
    Breadcrumb crumb = std::this_thread::get_id() == mainThread_
                           ? Breadcrumb::OnMainThread(message, Engine::Time::realtimeSinceStartup(),
                                                      Engine::Time::frameCount())
                           : Breadcrumb::OnThread(message, CurrentThreadId());
    const std::lock_guard lock(mutex_);
    breadcrumbs_.push_back(crumb);
    return crumb;
}

}  // namespace Vesk::CrashAnalytics
