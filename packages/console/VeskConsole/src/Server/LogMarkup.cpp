/*
 * Keeps the whole log as one run of ready HTML, so that an entry is converted once however many
 * pages are open. text_ holds the markup end to end and ends_ the offset where each entry stops;
 * both grow together and are emptied together. Events from the log manager drive it, and it passes
 * them on to its listeners, which read the markup back by entry or by slice.
 */
#include "Vesk/VeskConsole/Server/LogMarkup.hpp"

#include <algorithm>

#include "Vesk/VeskConsole/Console/LogManager.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"

namespace Vesk::VeskConsole {

namespace {

using EntryDelegate = Runtime::Delegate<void(const std::shared_ptr<LogEntry>&)>;
using ClearDelegate = Runtime::Delegate<void()>;

}  // namespace

// Entries logged earlier are converted first, so indexes here match the log's own order from the
// start.
LogMarkup::LogMarkup(LogManager& logs) : logs_(logs) {
    for (const auto& entry : logs_.Entries()) OnEntryCreated(entry);
    logs_.LogEntryCreatedEvent.Add(EntryDelegate::Bind<&LogMarkup::OnEntryCreated>(this));
    logs_.LogClearedEvent.Add(ClearDelegate::Bind<&LogMarkup::OnLogCleared>(this));
}

// The delegates are bound to this object, so they must be gone before it is.
LogMarkup::~LogMarkup() {
    logs_.LogEntryCreatedEvent.Remove(EntryDelegate::Bind<&LogMarkup::OnEntryCreated>(this));
    logs_.LogClearedEvent.Remove(ClearDelegate::Bind<&LogMarkup::OnLogCleared>(this));
}

// The view points into text_, so the next entry or a clear can invalidate it.
std::string_view LogMarkup::Entry(std::size_t index) const {
    return std::string_view(text_).substr(Begin(index), ends_[index] - Begin(index));
}

// With ends_ at 10, 25, 60, From(1, 20) starts at 10 and may reach 30: 60 is the first end past
// that, so it returns bytes 10 to 25 and next = 2.
LogMarkup::Slice LogMarkup::From(std::size_t first, std::size_t maxBytes) const {
    if (first >= ends_.size()) return {{}, ends_.size()};
    const std::size_t begin = Begin(first);
    // The first entry whose end lies past the budget; one entry at least.
    auto past = std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(first), ends_.end(), begin + maxBytes);
    // Without this an entry larger than the budget would give an empty slice and the caller would
    // never advance.
    if (past == ends_.begin() + static_cast<std::ptrdiff_t>(first)) ++past;
    const auto next = static_cast<std::size_t>(past - ends_.begin());
    return {std::string_view(text_).substr(begin, ends_[next - 1] - begin), next};
}

void LogMarkup::AddListener(Listener& listener) { listeners_.push_back(&listener); }

void LogMarkup::RemoveListener(Listener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

// The entry is stored before listeners hear of it, so they can read it by the index they get.
void LogMarkup::OnEntryCreated(const std::shared_ptr<LogEntry>& entry) {
    text_ += RemoteConsoleExtension::LogEntryHtml(*entry);
    ends_.push_back(text_.size());
    const std::vector<Listener*> listeners = listeners_;  // a listener may leave while told
    for (Listener* listener : listeners) listener->OnEntryAdded(ends_.size() - 1);
}

void LogMarkup::OnLogCleared() {
    // Swapping with an empty string gives the memory back, which clear() need not do.
    std::string().swap(text_);
    std::vector<std::size_t>().swap(ends_);
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners) listener->OnCleared();
}

}  // namespace Vesk::VeskConsole
