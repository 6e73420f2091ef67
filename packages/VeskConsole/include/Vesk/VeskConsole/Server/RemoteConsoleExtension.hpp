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

    // Streams the console log: everything held when opened, then each new line.
    class OutputSocketHandler : public WebSocketHandler {
    public:
        OutputSocketHandler(std::shared_ptr<WebSocket> socket, LogManager& logManager);
        void Dispose() override;

    private:
        void OnLogEntryCreated(const std::shared_ptr<LogEntry>& entry);
        LogManager& logManager_;
        std::mutex mutex_;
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
};

}  // namespace Vesk::VeskConsole
