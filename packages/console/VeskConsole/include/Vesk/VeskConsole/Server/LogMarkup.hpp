#pragma once
// The console log as page markup, built once: each entry's markup is made when the entry
// arrives and kept, so a page that opens reads what is there instead of having the whole
// log rebuilt for it (the log has no length limit). The log sockets of the page read it
// in slices and hear of each new entry from it.
//
// Owned by RemoteConsoleExtension, which outlives its sockets' handlers. Main thread only,
// like the log itself.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk::VeskConsole {

class LogEntry;
class LogManager;

class LogMarkup {
public:
    // Told of each entry as it is added, by its index, and of the log being cleared.
    class Listener {
    public:
        virtual void OnEntryAdded(std::size_t index) = 0;
        virtual void OnCleared() = 0;

    protected:
        ~Listener() = default;
    };

    explicit LogMarkup(LogManager& logs);
    ~LogMarkup();
    LogMarkup(const LogMarkup&) = delete;
    LogMarkup& operator=(const LogMarkup&) = delete;

    std::size_t Count() const noexcept { return ends_.size(); }
    std::string_view Entry(std::size_t index) const;
    // The markup of whole entries from `first` on, at most maxBytes of it but at least one
    // entry when there is one, and the index after the last entry taken.
    struct Slice {
        std::string_view text;
        std::size_t next = 0;
    };
    Slice From(std::size_t first, std::size_t maxBytes) const;

    void AddListener(Listener& listener);
    void RemoveListener(Listener& listener);

private:
    void OnEntryCreated(const std::shared_ptr<LogEntry>& entry);
    void OnLogCleared();
    std::size_t Begin(std::size_t index) const noexcept { return index == 0 ? 0 : ends_[index - 1]; }

    LogManager& logs_;
    std::string text_;               // every entry's markup, in order
    std::vector<std::size_t> ends_;  // where each entry's markup ends in text_
    std::vector<Listener*> listeners_;
};

}  // namespace Vesk::VeskConsole
