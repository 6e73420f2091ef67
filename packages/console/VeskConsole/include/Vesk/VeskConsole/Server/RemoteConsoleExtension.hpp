#pragma once
// The browser console's content on a Server: the page and style sheet, the routes that run
// commands and widgets, walk the history and complete a line, and two WebSocket streams
// (the console log, and the widget panel's markup).
#include <any>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Vesk/StaticBehaviourUtil/IStaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"
#include "Vesk/VeskConsole/Server/LogMarkup.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace Vesk::VeskConsole {

class LogEntry;
class LogManager;
class CommandWidgetsManager;

class RemoteConsoleExtension {
public:
    RemoteConsoleExtension(Server& server, std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour);
    void Dispose() {}

    // A log entry as page markup: every character escaped, then the colour tags turned into
    // spans and line breaks into <br>, so no text of a log line can become markup.
    static std::string LogEntryHtml(const LogEntry& entry);
    static std::string ColorTagsToHtml(const std::string& escaped);

    // Streams the console log: what it holds when opened, as slices of whole entries of at
    // most SliceBytes, one a frame and each once the socket has written the last (so a
    // page opening over a long log costs every frame little, and a slow page holds no
    // more than a slice); then each new entry as it comes. Main thread only.
    class OutputSocketHandler : public WebSocketHandler, private LogMarkup::Listener {
    public:
        static constexpr std::size_t SliceBytes = 32 * 1024;

        OutputSocketHandler(std::shared_ptr<WebSocket> socket, std::shared_ptr<LogMarkup> markup);
        void OnServerTick() override;
        void Dispose() override;

    private:
        void OnEntryAdded(std::size_t index) override;
        void OnCleared() override;

        std::shared_ptr<LogMarkup> markup_;
        std::size_t next_ = 0;   // the first entry not sent yet
        bool caughtUp_ = false;  // what the log held is out: new entries go as they come
        bool disposed_ = false;
    };

    // Sends the widget panel's markup at the next server tick after any change.
    class CommandButtonsSocketHandler : public WebSocketHandler {
    public:
        explicit CommandButtonsSocketHandler(std::shared_ptr<WebSocket> socket);
        void OnServerTick() override;
        void Dispose() override;

    private:
        void SendWidgets();
        std::mutex mutex_;
        bool sendUpdate_ = false;
        bool disposed_ = false;
    };

private:
    void Run(RequestContext& context);
    void RunCommandButton(RequestContext& context);
    void ExecuteRemoteRequest(RequestContext& context);
    void ServeMainPage(RequestContext& context);
    // Answers when the command's routine has ended; the request stays open meanwhile.
    void StartNestedRoutine(RequestContext& context, ConsoleRoutine routine);
    // Replies " ", or runs a routine result first.
    void ReplyToResult(RequestContext& context, std::any result);

    Server& server_;
    std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour_;
    // Shared with the log sockets' handlers, which the server may dispose after this goes.
    std::shared_ptr<LogMarkup> logMarkup_;
};

}  // namespace Vesk::VeskConsole
