#pragma once
// The remote console server: an HTTP listener for the page, its style sheet and the
// command and file routes, and the console's WebSocket listener for the live streams.
//
// HTTP requests are read asynchronously and dispatched on pool threads once complete;
// routes marked for the main thread are queued and served by a routine on the main thread
// every frame. Sockets are accepted on pool threads and ticked every frame.
//
// Safe to run on a development machine:
//   - it starts only in builds configured with VESK_CONSOLE_SERVER (BuildGate.hpp) and
//     binds 127.0.0.1 unless told otherwise;
//   - every start makes a random token that each HTTP request ("token" query parameter)
//     and each WebSocket upgrade must carry: none answers 401, a wrong one 403;
//   - the Host of every request must name this server (127.0.0.1, localhost, or the
//     address it was opened to), else 421, so a rebound DNS name reaches nothing;
//   - an upgrade's Origin must be this server's own page: a served name with the page's
//     port, never derived from the request's Host;
//   - no connection holds a thread while its request arrives; each request has one
//     deadline, and open connections are capped (503 beyond; see TcpListener);
//   - the token is judged as soon as a request line is in, and connections not yet
//     judged have a small cap of their own, so clients without it cannot fill the cap;
//   - no thread waits for a peer to read: answers join the connection's bounded queue,
//     and a peer that falls behind it, or takes nothing for writeStallMs, is closed;
//     the file list, large and slow to build, is built on a pool thread;
//   - files are listed and served only from an allow-listed folder, and a path is
//     normalised and checked component by component (".." and absolute paths: 404); a
//     path that decodes to a NUL is 400; an attachment's name is quoted (a name with a
//     control character: 400);
//   - failures answer a fixed reason phrase, the details go to the log;
//   - the climb to the next free port stops after MaxPortAttempts ports.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <Engine/Routine.hpp>

#include "Vesk/StaticBehaviourUtil/IStaticBehaviour.hpp"
#include "Vesk/VeskConsole/Server/RequestContext.hpp"
#include "Vesk/VeskConsole/Server/ServerRoute.hpp"
#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/TcpListener.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocketRoute.hpp"

namespace Vesk::VeskConsole {

class WebSocketServer;

// What a fetch of a URL answered: the bytes, or an error text.
struct FetchResult {
    std::vector<std::uint8_t> data;
    std::optional<std::string> error;
};

struct ServerOptions {
    // 127.0.0.1 by default; "0.0.0.0" (or a LAN address) opens the console to the local
    // network and must be set on purpose.
    std::string bindAddress = "127.0.0.1";
    // The only folder whose files are listed and served; absent: no file is. A root
    // holding "://" is a web-only folder (as on a device whose data sits in an archive):
    // its files are fetched by URL on the main thread.
    std::optional<std::string> fileRoot;
    // The fetcher of a web-only folder's files; absent: "file://" URLs are read from disk,
    // a missing file answering "Couldn't open file ...", and other schemes fail.
    std::function<FetchResult(const std::string& url)> webFetcher;
    // The whole time a connection has to send its request (line, headers and body).
    int requestDeadlineMs = 3000;
    // Open connections of each port at most; one more is answered 503.
    std::size_t maxConnections = TcpListener::DefaultMaxConnections;
    // How long a peer may take none of the answer queued for it before its connection
    // closes (a page that stopped reading).
    int writeStallMs = 5000;
};

class Server {
public:
    static constexpr std::int32_t PORT_IN_USE_ERROR_CODE = 10048;
    static constexpr std::uint32_t MaxPortAttempts = 20;

    using Options = ServerOptions;

    Server(std::uint32_t port, std::uint32_t websocketPort,
           std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour, bool autoIncrementPort,
           ServerOptions options = ServerOptions());
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Both listeners, the serving routine and the frame and pause subscriptions. False on
    // any failure (logged), with nothing left listening or subscribed.
    bool StartServer();
    void StopServer();

    bool RegisterRoute(const std::shared_ptr<ServerRoute>& route);
    bool UnregisterRoute(const std::shared_ptr<ServerRoute>& route);
    bool RegisterWebSocketRoute(const std::shared_ptr<WebSocketRoute>& route);

    std::uint32_t Port() const noexcept { return port_; }
    std::uint32_t WebSocketPort() const noexcept { return websocketPort_; }
    bool Started() const noexcept { return serverStarted_; }
    // This start's token; empty while stopped.
    const std::string& Token() const noexcept { return token_; }
    // "http://127.0.0.1:55055/?token=..." for the page.
    std::string PageAddress() const;
    const std::optional<std::string>& FileRoot() const noexcept { return options_.fileRoot; }

    // The content type of a file extension (with its dot, lower case).
    static std::string ContentType(const std::string& extension);
    // Escapes & < > " ' for HTML text and attribute values.
    static std::string HtmlEscape(const std::string& text);

    // Routing of one request; public for the main-thread hand-over and for tests.
    void HandleRequest(const std::shared_ptr<RequestContext>& context);

private:
    void internalStartServer();
    void InternalStopServer();
    void StartHttpListener();
    void StartWebSocketListener();
    void OnApplicationPauseSignal(bool paused);
    void TickWebSocketServer();
    void CreateAcceptedHandlers();
    void DisposeClosedHandlers();
    void ListenerCallback(const std::shared_ptr<HttpRequest>& request);
    Engine::Routine HandleRequests();
    void WebSocketAccept(const std::shared_ptr<WebSocket>& socket);
    void WebSocketClose(const std::shared_ptr<WebSocket>& socket);
    void RegisterFileHandlers();
    // The served file of a download or listing path, or none when outside the folder.
    std::optional<std::string> ResolveServedPath(const std::string& relative) const;
    void FileHandler(RequestContext& context, bool download);
    // The URL of a file of a web-only folder, or none when the path is unsafe.
    std::optional<std::string> ResolveWebUrl(const std::string& relative) const;
    void WWWFileHandler(RequestContext& context, bool download);
    void ListFiles(RequestContext& context);
    bool TokenMatches(const std::string& given) const;
    // 0 when a request line carries this start's token; else 401 (none) or 403 (wrong).
    std::int32_t CheckToken(const ParsedRequest& request) const;
    // A Host header (or an origin's authority) names a served host, on `port` when it
    // gives one.
    bool NamesThisServer(const std::string& host, std::uint32_t port) const;
    bool IsOwnPageOrigin(const std::string& origin) const;

    std::mutex routesMutex_;
    std::vector<std::shared_ptr<ServerRoute>> routes_;
    std::vector<std::shared_ptr<WebSocketRoute>> webSocketRoutes_;
    const std::thread::id mainThread_;
    Options options_;

    // Guards the callbacks the listeners' threads run into this server.
    std::shared_ptr<CallbackGuard> guard_ = std::make_shared<CallbackGuard>();
    std::shared_ptr<Dispatcher> httpDispatcher_;
    std::unique_ptr<TcpListener> listener_;
    std::mutex mainRequestsMutex_;
    std::deque<std::shared_ptr<RequestContext>> mainRequests_;
    std::unique_ptr<WebSocketServer> webSocketServer_;
    std::mutex activeWebSocketsMutex_;
    std::vector<WebSocketRequest> activeWebSockets_;
    // Accepted sockets whose handler the main thread makes at its next tick: handlers
    // subscribe to console events, which belong to the main thread.
    std::vector<std::pair<std::shared_ptr<WebSocketRoute>, std::shared_ptr<WebSocket>>> acceptedSockets_;
    // Requests of sockets that closed on a pool thread; their handlers are disposed on the
    // main thread, since disposing unsubscribes from console events.
    std::vector<WebSocketRequest> closedRequests_;

    bool autoIncrementPort_;
    std::uint32_t port_;
    std::uint32_t websocketPort_;
    std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour_;
    const std::vector<std::string> servedHostNames_;
    bool serverStarted_ = false;
    bool subscribed_ = false;
    // Written on the main thread under tokenMutex_, which the listeners' threads take to
    // compare it.
    mutable std::mutex tokenMutex_;
    std::string token_;
    Engine::Coroutine handleRequestsRoutine_;
    // Bound once, so that the same delegates can be removed again.
    StaticBehaviourUtil::Listener tickListener_;
    StaticBehaviourUtil::BoolListener pauseListener_;
};

}  // namespace Vesk::VeskConsole
