/*
 * Connects the web page to the console: it registers the routes the page calls and the two sockets
 * it listens on. A request is turned into a command, a button press or a widget change. Its result
 * is answered at once, unless it is a routine; then the reply waits until the scheduler has run
 * the routine to its end. Log text flows from the shared LogMarkup to one handler per open page,
 * first in slices and then entry by entry. Widget changes only raise a flag, which the next server
 * tick turns into one fresh view of the panel.
 */
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <variant>

#include <Engine/Debug.hpp>

#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/CommandWidgetsManager.hpp"
#include "Vesk/VeskConsole/Console/LogManager.hpp"
#include "Vesk/VeskConsole/Console/Objects/LogEntry.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ValueTypes.hpp"
#include "Vesk/VeskConsole/Console/RoutineValue.hpp"
#include "Vesk/VeskConsole/Server/HttpFiles.hpp"

namespace Vesk::VeskConsole {

namespace {

// Accepts a whole decimal number and nothing else: "12" gives 12, while "12x", "+5" and a number
// too large for 32 bits throw. "-1" does parse, so callers check the range themselves.
std::int32_t ParseIndex(const std::optional<std::string>& text) {
    std::int32_t value = 0;
    if (!text || text->empty()) throw std::invalid_argument("missing index");
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size()) throw std::invalid_argument("malformed index");
    return value;
}

// Runs a routine step by step for the scheduler and keeps what its last step yielded.
class LastYieldRecorder final : public Engine::IEnumerator {
public:
    explicit LastYieldRecorder(ConsoleRoutine routine) : routine_(std::move(routine)) {}
    bool MoveNext() override {
        if (!routine_->MoveNext()) {
            return false;
        }
        // Copied at each step, because the value is wanted after the routine has finished, when
        // its current item can no longer be relied on. A routine that yields nothing leaves last_
        // as it was constructed.
        last_ = routine_->Current();
        return true;
    }
    const Engine::YieldInstruction& Current() const override { return routine_->Current(); }
    const Engine::YieldInstruction& Last() const noexcept { return last_; }

private:
    ConsoleRoutine routine_;
    Engine::YieldInstruction last_;
};

// The plain value a routine yielded last, if it was one: nested routines, started
// routines and wait instructions are not values.
std::optional<std::string> LastPlainValue(const Engine::YieldInstruction& last) {
    const auto* custom = std::get_if<std::shared_ptr<Engine::CustomYieldInstruction>>(&last);
    if (custom == nullptr) {
        return std::nullopt;
    }
    // The cast gives null for other kinds of custom instruction and for an empty pointer, so both
    // count as no value.
    const auto* value = dynamic_cast<const RoutineValue*>(custom->get());
    if (value == nullptr || !value->Value().has_value()) {
        return std::nullopt;
    }
    return ValueTypes::ToText(value->Value());
}

// Both parameters are taken by value: they live in the coroutine's frame and so outlast the
// request handler that started it. A reference to the context could dangle after the first
// suspension.
Engine::Routine NestedRoutine(std::shared_ptr<RequestContext> context, ConsoleRoutine routine) {
    const auto recorder = std::make_shared<LastYieldRecorder>(std::move(routine));
    // Yielding the recorder lets the scheduler run the inner routine, waits included, before this
    // one resumes. The recorder is shared, so its last value can still be read afterwards.
    co_yield std::shared_ptr<Engine::IEnumerator>(recorder);
    // A single space, because WriteString sends no body or headers for an empty text. The page has
    // nothing to show for it: the value itself reaches the page through the log.
    ResponseExtension::WriteString(context->Response(), " ", "text/html");
    if (const std::optional<std::string> value = LastPlainValue(recorder->Last())) {
        Engine::Debug::Log(*value);
    }
    context->Dispose();
}

}  // namespace

// Several routes capture this, so the extension must stay alive for as long as the server can call
// them. The log markup is built before any route exists, so the first page to connect finds the
// earlier log converted.
RemoteConsoleExtension::RemoteConsoleExtension(Server& server,
                                               std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour)
    : server_(server),
      staticBehaviour_(std::move(staticBehaviour)),
      logMarkup_(std::make_shared<LogMarkup>(CMD::Instance().Logs())) {
    auto route = [this](const std::string& pattern, ServerRoute::Callback callback) {
        server_.RegisterRoute(std::make_shared<ServerRoute>(pattern, std::move(callback), "(GET|HEAD)", true));
    };
    route("^/console/run$", [this](RequestContext& context) { Run(context); });
    route("^/console/runCommandButton$", [this](RequestContext& context) { RunCommandButton(context); });
    route("^/console/executeRemoteRequest$", [this](RequestContext& context) { ExecuteRemoteRequest(context); });
    route("^/console/previousCommandHistory$", [](RequestContext& context) {
        ResponseExtension::WriteString(context.Response(), CMD::Instance().GetCommandHistory().GetCommand(-1),
                                       "text/html");
    });
    route("^/console/nextCommandHistory$", [](RequestContext& context) {
        ResponseExtension::WriteString(context.Response(), CMD::Instance().GetCommandHistory().GetCommand(+1),
                                       "text/html");
    });
    route("^/console/complete$", [](RequestContext& context) {
        const std::optional<std::string> completed =
            CMD::Instance().AutoCompleteCommand(context.Query("command").value_or(""));
        ResponseExtension::WriteString(context.Response(), completed.value_or(""), "text/html");
    });
    route("^/index.html$", [this](RequestContext& context) { ServeMainPage(context); });
    route("^/console.css$", [](RequestContext& context) {
        ResponseExtension::WriteString(context.Response(), HttpFiles::console_css, "text/css");
    });
    // The markup is captured as a shared pointer, so a socket handler can keep using it
    // independently of this object's lifetime.
    server_.RegisterWebSocketRoute(
        std::make_shared<WebSocketRoute>("^/console/out$", [markup = logMarkup_](const std::shared_ptr<WebSocket>& ws) {
            return std::make_shared<OutputSocketHandler>(ws, markup);
        }));
    server_.RegisterWebSocketRoute(
        std::make_shared<WebSocketRoute>("^/console/buttons", [](const std::shared_ptr<WebSocket>& ws) {
            return std::make_shared<CommandButtonsSocketHandler>(ws);
        }));
}

// A plain scan: every log line passes here once per open page.
std::string RemoteConsoleExtension::ColorTagsToHtml(const std::string& escaped) {
    // These are the escaped forms of the tags, so the input must have gone through HtmlEscape
    // first. Raw tags would pass as ordinary text.
    static const std::string open = "&lt;color=#";
    static const std::string close = "&lt;/color&gt;";
    static const std::string gt = "&gt;";
    std::string html;
    html.reserve(escaped.size() + 32);
    for (std::size_t i = 0; i < escaped.size();) {
        // An opening tag is 11 + 6 + 4 = 21 characters long. The length is tested before the
        // digits are read, so a tag cut off at the end of the text falls through and is copied as
        // it is. The same happens when one of the six characters isn't a hex digit.
        if (escaped.compare(i, open.size(), open) == 0 && i + open.size() + 6 + gt.size() <= escaped.size() &&
            escaped.compare(i + open.size() + 6, gt.size(), gt) == 0 &&
            std::all_of(escaped.begin() + static_cast<std::ptrdiff_t>(i + open.size()),
                        escaped.begin() + static_cast<std::ptrdiff_t>(i + open.size() + 6),
                        [](unsigned char c) { return std::isxdigit(c) != 0; })) {
            html += "<span style=\"color:#" + escaped.substr(i + open.size(), 6) + "\">";
            i += open.size() + 6 + gt.size();
        } else if (escaped.compare(i, close.size(), close) == 0) {
            html += "</span>";
            i += close.size();
        } else if (escaped[i] == '\r' || escaped[i] == '\n') {
            html += "<br>";
            // A carriage return followed by a line feed is one break, so both are skipped
            // together; either one alone counts as a break too.
            i += escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n' ? 2 : 1;
        } else {
            html += escaped[i++];
        }
    }
    return html;
}

std::string RemoteConsoleExtension::LogEntryHtml(const LogEntry& entry) {
    std::string text = entry.ColoredMessageWithTimeStamp();
    // The stack trace is added only for errors and exceptions that have one. It joins the text
    // before escaping, so its angle brackets are escaped and its line ends become breaks like
    // those of the message.
    if ((entry.Type() == Engine::LogType::Error || entry.Type() == Engine::LogType::Exception) && entry.StackTrace())
        text += "\n" + *entry.StackTrace();
    return ColorTagsToHtml(Server::HtmlEscape(text)) + "<br>";
}

void RemoteConsoleExtension::ReplyToResult(RequestContext& context, std::any result) {
    // Both tests are needed: the result may hold another type, and a ConsoleRoutine may itself be
    // empty. In either case there is nothing to run, and the request gets the one-space reply.
    if (auto* routine = std::any_cast<ConsoleRoutine>(&result); routine != nullptr && *routine) {
        StartNestedRoutine(context, *routine);
        return;
    }
    ResponseExtension::WriteString(context.Response(), " ", "text/html");
}

void RemoteConsoleExtension::Run(RequestContext& context) {
    // The page encodes the command twice: Query undid the first.
    const std::string command = RequestContext::UrlDecode(context.Query("command").value_or(""));
    // With "a%2520b" in the address, Query returns "a%20b" and the second decoding gives "a b". A
    // missing command is run as an empty one.
    ReplyToResult(context, CMD::Instance().ExecuteCommand(command));
}

void RemoteConsoleExtension::RunCommandButton(RequestContext& context) {
    const std::int32_t index = ParseIndex(context.Query("index"));
    CommandWidgetsManager* widgets = CMD::Instance().Widgets();
    // The index comes from the page's last view of the list, which may have changed since, so it
    // is checked against the present list.
    if (widgets == nullptr || index < 0 || static_cast<std::size_t>(index) >= widgets->Widgets().size())
        throw std::out_of_range("widget index outside the list");
    const auto button = std::dynamic_pointer_cast<CMDButton>(widgets->Widgets()[static_cast<std::size_t>(index)]);
    // The list holds other widgets besides buttons. An index that exists but isn't a button is
    // answered with a message, whereas one outside the list throws.
    if (!button) {
        ResponseExtension::WriteString(context.Response(), "Button (" + std::to_string(index) + ") not found",
                                       "text/html");
        return;
    }
    ReplyToResult(context, button->Execute());
}

void RemoteConsoleExtension::ExecuteRemoteRequest(RequestContext& context) {
    const std::int32_t index = ParseIndex(context.Query("index"));
    CommandWidgetsManager* widgets = CMD::Instance().Widgets();
    if (widgets == nullptr || index < 0 || static_cast<std::size_t>(index) >= widgets->Widgets().size())
        throw std::out_of_range("widget index outside the list");
    // The widget decides what the text means, and its answer goes back as it is. A missing value
    // is passed on as an empty string.
    const std::string answer =
        widgets->Widgets()[static_cast<std::size_t>(index)]->ExecuteRemoteRequest(context.Query("value").value_or(""));
    ResponseExtension::WriteString(context.Response(), answer, "text/html");
}

void RemoteConsoleExtension::ServeMainPage(RequestContext& context) {
    std::string head = HttpFiles::index_html;
    const std::string mark = HttpFiles::TokenMark;
    // Works on a copy, so the constant keeps its mark for the next request. If the page had no
    // mark, find would return npos and replace would throw.
    head.replace(head.find(mark), mark.size(), server_.Token());  // 32 hex digits: safe in an attribute
    ResponseExtension::WriteString(
        context.Response(), head + std::to_string(server_.WebSocketPort()) + HttpFiles::index_html2, "text/html");
}

void RemoteConsoleExtension::StartNestedRoutine(RequestContext& context, ConsoleRoutine routine) {
    // The routine writes the reply and disposes the context after its last step, so the flag is
    // cleared before the routine is handed over. shared_from_this needs a context that is already
    // owned by a shared pointer.
    context.disposeAutomaticaly = false;
    staticBehaviour_->StartCoroutine(NestedRoutine(context.shared_from_this(), std::move(routine)));
}

RemoteConsoleExtension::OutputSocketHandler::OutputSocketHandler(std::shared_ptr<WebSocket> socket,
                                                                 std::shared_ptr<LogMarkup> markup)
    : WebSocketHandler(std::move(socket)), markup_(std::move(markup)) {
    // From here on entries can be reported, but OnEntryAdded leaves them to the slices until the
    // handler has caught up.
    markup_->AddListener(*this);
}

void RemoteConsoleExtension::OutputSocketHandler::OnServerTick() {
    // One slice at a time: the next waits until the socket's queue is empty, so a long log doesn't
    // pile up in memory for a slow page.
    if (disposed_ || caughtUp_ || websocket()->QueuedFrames() > 0) return;
    // The first slice goes even when the log is empty: the page learns it is connected.
    const LogMarkup::Slice slice = markup_->From(next_, SliceBytes);
    websocket()->SendAsync(slice.text);
    next_ = slice.next;
    // Once next_ reaches the count, ticks send nothing more and new entries go out from
    // OnEntryAdded.
    caughtUp_ = next_ == markup_->Count();
}

void RemoteConsoleExtension::OutputSocketHandler::OnEntryAdded(std::size_t index) {
    // While the log so far is still going out, the slices carry the new entry too.
    if (disposed_ || !caughtUp_ || index != next_) return;
    websocket()->SendAsync(markup_->Entry(index));
    ++next_;
}

void RemoteConsoleExtension::OutputSocketHandler::OnCleared() {
    // The page keeps what it has; what follows is the new log.
    next_ = 0;
    // The emptied log has nothing to catch up on, so its first entry, index 0, matches next_ and
    // is sent directly.
    caughtUp_ = true;
}

void RemoteConsoleExtension::OutputSocketHandler::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    markup_->RemoveListener(*this);
}

RemoteConsoleExtension::CommandButtonsSocketHandler::CommandButtonsSocketHandler(std::shared_ptr<WebSocket> socket)
    : WebSocketHandler(std::move(socket)) {
    // There may be no widgets manager, in which case the handler has no events to follow and later
    // ticks send nothing.
    if (CommandWidgetsManager* widgets = CMD::Instance().Widgets()) {
        widgets->WidgetListChangedEvent.Add(
            Runtime::Delegate<void()>::Bind<&CommandButtonsSocketHandler::SendWidgets>(this));
        widgets->WidgetUpdatedEvent.Add(Runtime::Delegate<void()>::Bind<&CommandButtonsSocketHandler::SendWidgets>(this));
    }
    // Raises the flag once by hand, so a new page gets the present panel at the first tick without
    // waiting for a change.
    SendWidgets();
}

// Sends nothing itself. Ten changes between two ticks set the same flag and cost one rebuilt view.
void RemoteConsoleExtension::CommandButtonsSocketHandler::SendWidgets() {
    const std::lock_guard lock(mutex_);
    sendUpdate_ = true;
}

void RemoteConsoleExtension::CommandButtonsSocketHandler::OnServerTick() {
    const std::lock_guard lock(mutex_);
    if (!sendUpdate_ || disposed_) return;
    // Lowered before the view is built, so the flag stands for changes reported after this point.
    sendUpdate_ = false;
    CommandWidgetsManager* widgets = CMD::Instance().Widgets();
    const std::string view = widgets ? widgets->BuildHTMLView() : std::string{};
    if (!view.empty()) websocket()->SendAsync(view);
}

void RemoteConsoleExtension::CommandButtonsSocketHandler::Dispose() {
    {
        // The lock covers just the flag and is released before the calls into the events. A second
        // call returns here, so the delegates are removed once.
        const std::lock_guard lock(mutex_);
        if (disposed_) return;
        disposed_ = true;
    }
    if (CommandWidgetsManager* widgets = CMD::Instance().Widgets()) {
        widgets->WidgetListChangedEvent.Remove(
            Runtime::Delegate<void()>::Bind<&CommandButtonsSocketHandler::SendWidgets>(this));
        widgets->WidgetUpdatedEvent.Remove(
            Runtime::Delegate<void()>::Bind<&CommandButtonsSocketHandler::SendWidgets>(this));
    }
}

}  // namespace Vesk::VeskConsole
