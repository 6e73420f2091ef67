/*
 * Runs an HTTP listener and a WebSocket listener side by side and serves requests that name this
 * host and carry the token made at start. HTTP requests pass those checks and then walk the
 * registered routes in order; a route bound to the main thread parks its request in a queue that a
 * coroutine empties. Accepted sockets wait in a list until the next tick builds their handlers,
 * and handlers of closed sockets wait likewise to be disposed. Separate mutexes guard the routes,
 * the token, the request queue and the socket lists, because the listeners' threads and the main
 * thread share them.
 */
#include "Vesk/VeskConsole/Server/Server.hpp"

#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

#include <fmt/format.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <FileIo/FileIo.hpp>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <random>
#include <utility>

#include "Vesk/VeskConsole/Server/BuildGate.hpp"
#include "Vesk/VeskConsole/Server/HttpFiles.hpp"
#include "Vesk/VeskConsole/WebSockets/Dispatcher.hpp"
#include "Vesk/VeskConsole/WebSockets/HttpUtils.hpp"
#include "Vesk/VeskConsole/WebSockets/TcpListener.hpp"
#include "Vesk/VeskConsole/WebSockets/WebSocketServer.hpp"

namespace Vesk::VeskConsole {

namespace fs = std::filesystem;

namespace {

// Extension → content type, in table order (the download route's pattern is built from it).
const std::vector<std::pair<std::string, std::string>>& FileTypes() {
    // Built once on first use, which C++ makes safe even when two pool threads arrive together.
    // ContentType compares keys literally, so ".*" is a wildcard only inside the route pattern.
    static const std::vector<std::pair<std::string, std::string>> types = {
        {".bmp", "image/bmp"},        {".cs", "text/plain"},
        {".gif", "image/gif"},        {".ico", "image/x-icon"},
        {".jpe", "image/jpeg"},       {".jpeg", "image/jpeg"},
        {".jpg", "image/jpeg"},       {".js", "application/x-javascript"},
        {".json", "application/json"}, {".png", "image/png"},
        {".tif", "image/tiff"},       {".tiff", "image/tiff"},
        {".txt", "text/plain"},       {".map", "text/plain"},
        {".htm", "text/html"},        {".html", "text/html"},
        {".css", "text/css"},         {".csv", "text/csv"},
        {".gz", "application/x-gzip"}, {".zip", "application/x-zip-compressed"},
        {".xml", "text/xml"},         {".mpg", "video/mpeg"},
        {".mpeg", "video/mpeg"},      {".wav", "audio/wav"},
        {".log", "text/plain"},       {".*", "application/octet-stream"},
    };
    return types;
}

// Takes the low four bits of a fresh random draw for each of the 32 characters. Hex digits need no
// escaping, so the token can be put into a query string as it is.
std::string NewToken() {
    std::random_device device;
    std::string token;
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += hex[device() & 15];
    return token;
}

// The host part of a Host header or an origin's authority ("name:port" → "name").
std::string HostName(const std::string& authority) {
    // An IPv6 literal has colons of its own, so the cut comes after the bracket: "[::1]:8080"
    // gives "[::1]". Without a closing bracket the whole text counts as the name.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return authority.substr(0, close == std::string::npos ? authority.size() : close + 1);
    }
    // Without a colon find gives npos, and substr then returns the whole text.
    return authority.substr(0, authority.find(':'));
}

// What a request's Host may name: loopback by its two names, and the address the console
// was opened to on the network (every local IPv4 address for a wildcard bind).
std::vector<std::string> ServedHostNames(const std::string& bindAddress) {
    std::vector<std::string> names{"127.0.0.1", "localhost"};
    // A wildcard bind has no single address to compare with, so the interfaces are asked. They are
    // read at this moment and the constructor keeps the result, so an address gained later is not
    // in the list. If the query fails, the two loopback names remain.
    if (bindAddress == "0.0.0.0") {
        ifaddrs* interfaces = nullptr;
        if (::getifaddrs(&interfaces) == 0) {
            for (const ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
                // An interface without an address has a null ifa_addr, so that is tested before
                // the family is read.
                if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_INET) continue;
                char text[INET_ADDRSTRLEN] = {};
                const auto* address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
                if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) names.emplace_back(text);
            }
            ::freeifaddrs(interfaces);
        }
    } else {
        names.push_back(bindAddress);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The size test must come first, because std::equal reads as many characters from b as a has. The
// characters go to tolower as unsigned, since a negative value would be undefined there.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// The constructing thread is recorded as the main thread, and HandleRequest compares against it
// later. The served names are read from options_, not from the parameter, which has been moved
// from by then; options_ must therefore stay declared before servedHostNames_.
Server::Server(std::uint32_t port, std::uint32_t websocketPort,
               std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour, bool autoIncrementPort,
               Options options)
    : mainThread_(std::this_thread::get_id()),
      options_(std::move(options)),
      autoIncrementPort_(autoIncrementPort),
      port_(port),
      websocketPort_(websocketPort),
      staticBehaviour_(std::move(staticBehaviour)),
      servedHostNames_(ServedHostNames(options_.bindAddress)) {
    // The listeners are only bound here; StartServer subscribes them. They are kept as members so
    // that StopServer can hand back the same objects for removal.
    tickListener_ = StaticBehaviourUtil::Listener::Bind<&Server::TickWebSocketServer>(this);
    pauseListener_ = StaticBehaviourUtil::BoolListener::Bind<&Server::OnApplicationPauseSignal>(this);
    // Done once per object and not per start: RegisterRoute compares pointers, so a second call
    // would add the same routes again.
    RegisterFileHandlers();
}

// The callbacks hold their own copy of guard_ and reach this object through it, so it is killed
// after the stop and before the members go. The last call disposes handlers that a close callback
// queued after StopServer had emptied that list.
Server::~Server() {
    StopServer();
    guard_->Kill();
    DisposeClosedHandlers();
}

// Also returns true when the server is running already, because internalStartServer then returns
// at once. False means the build gate refused or the start threw.
bool Server::StartServer() {
    if (!Detail::ConsoleServerBuildEnabled()) {
        // The console runs commands remotely: it is a development tool only.
        Engine::Debug::LogWarning("[VeskConsole] The console server runs in development builds only.");
        return false;
    }
    try {
        internalStartServer();
    } catch (const std::exception&) {
        return false;
    }
    // Subscribing waits for a successful start. A pause stops the server but leaves subscribed_
    // set, so the resume signal still arrives and a repeated StartServer does not subscribe twice.
    if (!subscribed_) {
        staticBehaviour_->AddApplicationPauseSignal(pauseListener_);
        staticBehaviour_->AddUpdateSignal(tickListener_);
        subscribed_ = true;
    }
    return true;
}

// The signals go first, so that no resume can start the server again after the stop.
void Server::StopServer() {
    if (subscribed_) {
        staticBehaviour_->RemoveApplicationPauseSignal(pauseListener_);
        staticBehaviour_->RemoveUpdateSignal(tickListener_);
        subscribed_ = false;
    }
    InternalStopServer();
}

// Identity is the pointer, not the pattern: two route objects with the same pattern are both kept,
// and HandleRequest tries the one registered earlier first.
bool Server::RegisterRoute(const std::shared_ptr<ServerRoute>& route) {
    const std::lock_guard lock(routesMutex_);
    if (std::find(routes_.begin(), routes_.end(), route) != routes_.end()) return false;
    routes_.push_back(route);
    return true;
}

// A request that has already copied the route list may still call the route after this returns;
// the shared pointer in that copy keeps it alive.
bool Server::UnregisterRoute(const std::shared_ptr<ServerRoute>& route) {
    const std::lock_guard lock(routesMutex_);
    const auto it = std::find(routes_.begin(), routes_.end(), route);
    if (it == routes_.end()) return false;
    routes_.erase(it);
    return true;
}

// Order counts here too: WebSocketAccept gives a socket to the first route that matches its URL.
bool Server::RegisterWebSocketRoute(const std::shared_ptr<WebSocketRoute>& route) {
    const std::lock_guard lock(routesMutex_);
    if (std::find(webSocketRoutes_.begin(), webSocketRoutes_.end(), route) != webSocketRoutes_.end()) return false;
    webSocketRoutes_.push_back(route);
    return true;
}

// Of use only between a start and the next stop, as the token is empty outside that time. A pause
// and resume make a new token, so an address handed out earlier no longer works.
std::string Server::PageAddress() const {
    return "http://" + options_.bindAddress + ":" + std::to_string(port_) + "/?token=" + token_;
}

// The extension must come with its dot and in lower case, as the keys are compared exactly;
// FileHandler lowers it first.
std::string Server::ContentType(const std::string& extension) {
    for (const auto& [key, type] : FileTypes())
        if (key == extension) return type;
    return "application/octet-stream";
}

std::string Server::HtmlEscape(const std::string& text) { return CMDHelper::HtmlEscape(text); }

// Each listener's start climbs from its current port; the climb stops after
// MaxPortAttempts taken ports so that a machine without a free port fails clearly.
void Server::StartHttpListener() {
    // Kept for the log line, since port_ moves during the climb. With a limit of 3 and a start at
    // 8080, the attempts are 8080, 8081 and 8082, and the last failure throws. port_ keeps the
    // port that was bound, so a later restart begins there.
    const std::uint32_t first = port_;
    for (std::uint32_t attempt = 0;; ++attempt) {
        // A new listener for each attempt; it becomes listener_ only after its Start succeeded, so
        // a failed attempt leaves the member untouched.
        auto listener =
            std::make_unique<TcpListener>(httpDispatcher_, options_.requestDeadlineMs, options_.maxConnections,
                                          options_.writeStallMs);
        try {
            listener->Start(options_.bindAddress, port_);
            port_ = listener->Port();  // the port given by the system when asked for 0
            listener_ = std::move(listener);
            return;
        } catch (const std::exception& error) {
            // Only a taken port is worth another try. Other errors, such as an address that cannot
            // be bound, would come back on the next port as well and are thrown at once.
            if (IsAddressInUse(error) && autoIncrementPort_ && attempt + 1 < MaxPortAttempts) {
                ++port_;
                continue;
            }
            if (IsAddressInUse(error) && autoIncrementPort_)
                Engine::Debug::LogWarning(fmt::format(
                    "[VeskConsole] Error Starting Console Server: no free port from {0} to {1}.", first, port_));
            else
                Engine::Debug::LogWarning(
                    fmt::format("[VeskConsole] Error Starting Console Server on port: {0}.\n{1}", port_, error.what()));
            throw;
        }
    }
}

// Same climb as StartHttpListener, but one server object is reused and only its address and port
// are set again before each attempt.
void Server::StartWebSocketListener() {
    const std::uint32_t first = websocketPort_;
    for (std::uint32_t attempt = 0;; ++attempt) {
        webSocketServer_->settings.Address = options_.bindAddress;
        webSocketServer_->settings.Port = websocketPort_;
        try {
            webSocketServer_->Start();
            // Reads back the real port, which differs from the one asked for when that was 0.
            // WebSocketAccept compares the Host header with it.
            websocketPort_ = webSocketServer_->BoundPort();
            return;
        } catch (const std::exception& error) {
            if (IsAddressInUse(error) && autoIncrementPort_ && attempt + 1 < MaxPortAttempts) {
                ++websocketPort_;
                continue;
            }
            if (IsAddressInUse(error) && autoIncrementPort_)
                Engine::Debug::LogWarning(fmt::format(
                    "[VeskConsole] Error Starting Console Server WebSocket: no free port from {0} to {1}.", first,
                    websocketPort_));
            else
                Engine::Debug::LogWarning(fmt::format(
                    "[VeskConsole] Error Starting Console Server WebSocket on port: {0}.\n{1}", websocketPort_,
                    error.what()));
            throw;
        }
    }
}

// serverStarted_ is set last, so an exception on the way leaves the server counted as stopped and
// a later start may try again. The token checks and the token itself are in place before the first
// listener opens.
void Server::internalStartServer() {
    if (serverStarted_) return;
    httpDispatcher_ = std::make_shared<Dispatcher>();
    httpDispatcher_->AnswerHead = true;
    // The lambda owns a copy of the guard, so the guard outlives this object if a listener thread
    // still holds the callback. The raw this pointer is used only inside Run.
    httpDispatcher_->OnWebRequest.push_back([this, guard = guard_](const std::shared_ptr<HttpRequest>& request) {
        guard->Run([&] { ListenerCallback(request); });
    });
    WebSocketServer::Settings socketSettings;
    // The socket port gets the same deadline, connection limit and stall time that
    // StartHttpListener passes to its listener.
    socketSettings.Timeout = options_.requestDeadlineMs;
    socketSettings.MaxConnections = options_.maxConnections;
    socketSettings.StallTimeout = options_.writeStallMs;
    webSocketServer_ = std::make_unique<WebSocketServer>(socketSettings);
    // Both ports judge the token as soon as a request line is in, so that clients without
    // it are gone before they can hold a place (see TcpListener).
    const auto checkToken = [this, guard = guard_](const ParsedRequest& request) {
        // Zero lets the request line through; other values are the status to refuse it with.
        std::int32_t code = 0;
        guard->Run([&] { code = CheckToken(request); });
        return code;
    };
    httpDispatcher_->CheckRequestLine = checkToken;
    webSocketServer_->GetDispatcher()->CheckRequestLine = checkToken;
    // The token exists before either listener accepts anything.
    {
        const std::lock_guard lock(tokenMutex_);
        // A new token for each start, so tokens from an earlier run stop matching.
        token_ = NewToken();
    }
    StartHttpListener();
    try {
        StartWebSocketListener();
    } catch (...) {
        // A failed start leaves nothing listening.
        listener_->Stop();
        listener_.reset();
        webSocketServer_.reset();
        {
            const std::lock_guard lock(tokenMutex_);
            token_.clear();
        }
        throw;
    }
    const std::shared_ptr<Dispatcher>& socketDispatcher = webSocketServer_->GetDispatcher();
    socketDispatcher->OnSocketRequest.push_back([this, guard = guard_](const std::shared_ptr<WebSocket>& ws) {
        guard->Run([&] { WebSocketAccept(ws); });
    });
    socketDispatcher->OnSocketClose.push_back([this, guard = guard_](const std::shared_ptr<WebSocket>& ws) {
        guard->Run([&] { WebSocketClose(ws); });
    });
    // Answers the requests that wait for the main thread; the handle is kept because
    // InternalStopServer needs it to stop the routine.
    handleRequestsRoutine_ = staticBehaviour_->StartCoroutine(HandleRequests());
    serverStarted_ = true;
    Engine::Debug::Log(fmt::format("[VeskConsole] Starting Console Server on port: {0} + {1}.", port_, websocketPort_));
}

// Also used for a pause, so it leaves the signal subscriptions alone. The order matters: the HTTP
// listener stops first so that no new requests arrive, and the coroutine stops before the waiting
// requests are aborted, so that none is picked up in between.
void Server::InternalStopServer() {
    if (!serverStarted_) return;
    Engine::Debug::Log(fmt::format("[VeskConsole] Stopping Console Server on port: {0}.", port_));
    listener_->Stop();
    listener_.reset();
    staticBehaviour_->StopCoroutine(handleRequestsRoutine_);
    webSocketServer_->Stop();
    std::vector<WebSocketRequest> requests;
    {
        const std::lock_guard lock(activeWebSocketsMutex_);
        // The handlers are swapped out under the lock and disposed outside it, because
        // WebSocketClose takes the same mutex. Sockets still without a handler have nothing to
        // dispose and are just dropped.
        requests.swap(activeWebSockets_);
        acceptedSockets_.clear();
    }
    for (const WebSocketRequest& request : requests) request.socketHandler->Dispose();
    // Handlers that WebSocketClose has moved aside are no longer in activeWebSockets_, so their
    // own list is emptied as well.
    DisposeClosedHandlers();
    {
        // Requests still waiting for the main thread end unanswered with the listener.
        const std::lock_guard lock(mainRequestsMutex_);
        for (const auto& context : mainRequests_) context->Response().Abort();
        mainRequests_.clear();
    }
    {
        const std::lock_guard lock(tokenMutex_);
        token_.clear();
    }
    serverStarted_ = false;
    Engine::Debug::Log("[VeskConsole] Server stopped");
}

// Outside mobile platforms a pause changes nothing. The resume does not ask the build gate again:
// this signal is subscribed only after StartServer has passed it.
void Server::OnApplicationPauseSignal(bool paused) {
    if (!Engine::Application::isMobilePlatform()) return;
    if (paused) {
        Engine::Debug::Log("[VeskConsole] Application Pause detected.");
        InternalStopServer();
    } else {
        try {
            internalStartServer();
        } catch (const std::exception&) {
            // Logged by the start; the server stays stopped.
        }
    }
}

// Second half of accepting a socket. WebSocketAccept only notes the route and the socket; the
// route's factory runs here, within the tick, and not on the thread that took the connection.
void Server::CreateAcceptedHandlers() {
    std::vector<std::pair<std::shared_ptr<WebSocketRoute>, std::shared_ptr<WebSocket>>> accepted;
    {
        const std::lock_guard lock(activeWebSocketsMutex_);
        accepted.swap(acceptedSockets_);
    }
    for (auto& [route, socket] : accepted) {
        // The factory runs without the lock, so a slow one does not hold up accepts and closes.
        // The socket has already left acceptedSockets_ and is not yet in activeWebSockets_, so
        // WebSocketClose cannot find it during that time; the state test below covers a close in
        // that gap.
        auto handler = route->m_socketHandlerFactory(socket);
        const std::lock_guard lock(activeWebSocketsMutex_);
        if (socket->Connection() == WebSocket::State::Closed) {
            handler->Dispose();  // closed before its handler was made
            continue;
        }
        activeWebSockets_.push_back({route, std::move(handler)});
    }
}

// The close callback only queues handlers; they are disposed here, from the tick, the stop or the
// destructor. The swap keeps the lock short and leaves Dispose to run outside it.
void Server::DisposeClosedHandlers() {
    std::vector<WebSocketRequest> closed;
    {
        const std::lock_guard lock(activeWebSocketsMutex_);
        closed.swap(closedRequests_);
    }
    for (const WebSocketRequest& request : closed) request.socketHandler->Dispose();
}

// Closed handlers go first and new ones are built next, so a new handler gets its first
// OnServerTick in the same frame.
void Server::TickWebSocketServer() {
    DisposeClosedHandlers();
    CreateAcceptedHandlers();
    // The tick stays subscribed during a pause and after a failed resume, when the server is
    // stopped or even null.
    if (webSocketServer_ && webSocketServer_->IsListening()) webSocketServer_->Tick();
    std::vector<WebSocketRequest> requests;
    {
        const std::lock_guard lock(activeWebSocketsMutex_);
        // The loop runs over a copy, so a handler may close its socket, which edits the list under
        // this mutex, without a deadlock or a broken iterator. A handler removed meanwhile still
        // gets this one tick.
        requests = activeWebSockets_;
    }
    for (const WebSocketRequest& request : requests) request.socketHandler->OnServerTick();
}

bool Server::TokenMatches(const std::string& given) const {
    // Compared in constant time, so the answer time says nothing about the token. The
    // listeners' threads compare while the main thread may start or stop.
    const std::lock_guard lock(tokenMutex_);
    const std::string& expected = token_;
    // A stopped server has an empty token, and without the first test an empty query value would
    // match it. Leaving early on the length tells nothing new, as NewToken makes 32 characters
    // each time.
    if (expected.empty() || given.size() != expected.size()) return false;
    unsigned char difference = 0;
    // Differing bits are gathered and not acted on, so the loop runs to the end: 'a' against 'c'
    // gives 0x61 ^ 0x63 = 0x02, and the OR keeps that bit even if the other characters agree.
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

// Cuts the name off the front and compares what is left with the port as text. For port 8080,
// "localhost:8080" and a bare "localhost" pass, while "localhost:8081" fails on the rest ":8081".
bool Server::NamesThisServer(const std::string& host, std::uint32_t port) const {
    const std::string name = HostName(host);
    const std::string rest = host.substr(name.size());
    if (!rest.empty() && rest != ":" + std::to_string(port)) return false;
    return std::any_of(servedHostNames_.begin(), servedHostNames_.end(),
                       [&name](const std::string& served) { return EqualsIgnoreCase(served, name); });
}

bool Server::IsOwnPageOrigin(const std::string& origin) const {
    const std::string prefix = "http://";
    if (origin.compare(0, prefix.size(), prefix) != 0) return false;
    // NamesThisServer accepts a missing port, so the colon is asked for separately. The port
    // compared is port_ and not websocketPort_, because the page comes from the HTTP listener even
    // when it opens a socket.
    const std::string authority = origin.substr(prefix.size());
    // The page's own origin always names its port.
    return authority.find(':') != std::string::npos && NamesThisServer(authority, port_);
}

// Sees the request line only, so the Host header is left to the later checks. No token gives
// Unauthorized and a wrong one Forbidden, the same answers as in ListenerCallback.
std::int32_t Server::CheckToken(const ParsedRequest& request) const {
    const std::optional<std::string> token = RequestContext::QueryValue(request.QueryParameters, "token");
    if (!token) return static_cast<std::int32_t>(ResponseCode::Unauthorized);
    if (!TokenMatches(*token)) return static_cast<std::int32_t>(ResponseCode::Forbidden);
    return 0;
}

void Server::ListenerCallback(const std::shared_ptr<HttpRequest>& request) {
    // A page of another site that a rebound name points here names that site, not us.
    if (!NamesThisServer(request->Header("Host"), port_)) {
        request->Response().Reject(static_cast<std::int32_t>(ResponseCode::MisdirectedRequest));
        return;
    }
    const auto context = std::make_shared<RequestContext>(request);
    // Judged again although CheckToken has seen the request line: a stop or restart in between
    // replaces the token.
    const std::optional<std::string> token = context->Query("token");
    if (!token) {
        context->Response().Reject(static_cast<std::int32_t>(ResponseCode::Unauthorized));
        return;
    }
    if (!TokenMatches(*token)) {
        context->Response().Reject(static_cast<std::int32_t>(ResponseCode::Forbidden));
        return;
    }
    // A NUL would cut the name short where the path meets the file system.
    if (context->path.find('\0') != std::string::npos) {
        context->Response().Reject(static_cast<std::int32_t>(ResponseCode::BadRequest));
        return;
    }
    HandleRequest(context);
}

// A request for a main-thread route comes through here twice, first on a listener thread and then
// from HandleRequests. The second walk begins at the first route again, so an earlier route that
// passes the request on may be called on both threads.
void Server::HandleRequest(const std::shared_ptr<RequestContext>& context) {
    std::vector<std::shared_ptr<ServerRoute>> routes;
    {
        const std::lock_guard lock(routesMutex_);
        // Callbacks run without routesMutex_ held, so they may register or remove routes; the
        // change takes effect from the next request.
        routes = routes_;
    }
    try {
        bool handled = false;
        for (const auto& route : routes) {
            std::smatch match;
            // The match refers to characters inside context->path, so the path must not change
            // while a callback reads its groups. A pattern is searched anywhere in the path unless
            // it brings its own anchors.
            if (!std::regex_search(context->path, match, route->m_route)) continue;
            if (!std::regex_search(context->Request().Method, route->m_methods)) continue;
            if (route->m_runOnMainThread && std::this_thread::get_id() != mainThread_) {
                const std::lock_guard lock(mainRequestsMutex_);
                mainRequests_.push_back(context);
                // Returning here also skips the Dispose at the end, which would close the request
                // before it is answered.
                return;  // the request stays open for the main thread
            }
            context->match = std::move(match);
            // Cleared for each route, since the one before may have set it. A route that leaves it
            // false has dealt with the request and ends the walk.
            context->pass = false;
            route->m_callback(*context);
            if (!context->pass) {
                handled = true;
                break;
            }
        }
        // Also the answer when a path matched but the method did not, as both tests simply move on
        // to the next route.
        if (!handled) context->Response().Response(404, "Not Found");
    } catch (const HttpResponseException& error) {
        // A route that refuses the request with a status of its own.
        if (!context->Response().HeadersWritten()) context->Response().Response(error.Code());
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        // A failure is never reported as success: while nothing is written yet the
        // answer becomes 500, with a fixed reason (the details are in the log only).
        if (!context->Response().HeadersWritten()) context->Response().Response(500, "Fatal error");
    } catch (...) {
        Engine::Debug::LogError("[VeskConsole] A route failed with an unknown error.");
        if (!context->Response().HeadersWritten()) context->Response().Response(500, "Fatal error");
    }
    // With the flag off the context outlives this call, and whoever keeps it has to end it.
    if (context->disposeAutomaticaly) context->Dispose();
}

// Empties the queue, then waits a frame. It relies on running on the thread that constructed the
// server: on another thread HandleRequest would put the request back and the inner loop would not
// end.
Engine::Routine Server::HandleRequests() {
    for (;;) {
        for (;;) {
            std::shared_ptr<RequestContext> context;
            {
                const std::lock_guard lock(mainRequestsMutex_);
                // The break also leaves the lock's scope, so the mutex is free during the yield
                // and while HandleRequest works.
                if (mainRequests_.empty()) break;
                context = mainRequests_.front();
                mainRequests_.pop_front();
            }
            HandleRequest(context);
        }
        co_yield nullptr;
    }
}

// Refuses in the order host, token, origin, route. The Host header is held against the socket
// port, the Origin against the page's port.
void Server::WebSocketAccept(const std::shared_ptr<WebSocket>& socket) {
    const HttpRequest& request = *socket->Request();
    // The upgrade must name this server, carry the token like every request, and come from
    // this server's own page: an Origin of a served name with the page's port, whatever
    // Host the request gives.
    if (!NamesThisServer(request.Header("Host"), websocketPort_)) {
        socket->Reject(static_cast<std::int32_t>(ResponseCode::MisdirectedRequest));
        return;
    }
    const auto context = std::make_shared<RequestContext>(socket->Request());
    const std::optional<std::string> token = context->Query("token");
    if (!token) {
        socket->Reject(static_cast<std::int32_t>(ResponseCode::Unauthorized));
        return;
    }
    if (!TokenMatches(*token) || !IsOwnPageOrigin(request.Header("Origin"))) {
        socket->Reject(static_cast<std::int32_t>(ResponseCode::Forbidden));
        return;
    }
    std::vector<std::shared_ptr<WebSocketRoute>> routes;
    {
        const std::lock_guard lock(routesMutex_);
        routes = webSocketRoutes_;
    }
    for (const auto& route : routes) {
        if (!std::regex_search(socket->URL, route->m_route)) continue;
        socket->Accept();
        const std::lock_guard lock(activeWebSocketsMutex_);
        // The handler is not made here; the pair waits for CreateAcceptedHandlers in the next
        // tick.
        acceptedSockets_.emplace_back(route, socket);
        return;
    }
    socket->Reject(static_cast<std::int32_t>(ResponseCode::NotFound));
}

// A socket may be closed before or after its handler was made. Before, its waiting entry is simply
// dropped; after, the handler moves to closedRequests_ for DisposeClosedHandlers.
void Server::WebSocketClose(const std::shared_ptr<WebSocket>& socket) {
    std::vector<WebSocketRequest> closed;
    {
        const std::lock_guard lock(activeWebSocketsMutex_);
        acceptedSockets_.erase(std::remove_if(acceptedSockets_.begin(), acceptedSockets_.end(),
                                              [&socket](const auto& entry) { return entry.second == socket; }),
                               acceptedSockets_.end());
        auto it = activeWebSockets_.begin();
        while (it != activeWebSockets_.end()) {
            if (it->socketHandler->websocket() == socket && std::regex_search(socket->URL, it->route->m_route)) {
                // Copied before the erase, so that the handler is still at hand to be disposed
                // later.
                closed.push_back(*it);
                it = activeWebSockets_.erase(it);
            } else {
                ++it;
            }
        }
    }
    {
        const std::lock_guard lock(activeWebSocketsMutex_);
        closedRequests_.insert(closedRequests_.end(), closed.begin(), closed.end());
    }
    socket->Close(WebSocketStatus::NormalClosure);
}

void Server::RegisterFileHandlers() {
    std::string keys;
    // Joins the keys as ".bmp|.cs|.gif" and so on, with no bar before the first. Group 1 of the
    // pattern is the path below the prefix: "/download/logs/a.txt" gives "logs/a.txt", which the
    // handlers read as match[1].
    for (const auto& [key, type] : FileTypes()) keys += (keys.empty() ? "" : "|") + key;
    // The keys enter the pattern as they stand: "." matches any character and ".*" lets
    // every path under the prefix match; the folder check decides what is served.
    // A web-only folder is fetched on the main thread; a plain one is read on the pool.
    const bool webOnly = options_.fileRoot && options_.fileRoot->find("://") != std::string::npos;
    RegisterRoute(std::make_shared<ServerRoute>(
        "^\\/download\\/(.*(" + keys + "))$",
        [this, webOnly](RequestContext& context) {
            webOnly ? WWWFileHandler(context, true) : FileHandler(context, true);
        },
        "(GET|HEAD)", webOnly));
    // The listing of a large folder takes long to build and is large: it is built on the
    // pool thread that read the request, never in a frame.
    RegisterRoute(std::make_shared<ServerRoute>(
        "^\\/utils\\/listFiles$", [this](RequestContext& context) { ListFiles(context); }, "(GET|HEAD)", false));
}

// Returns a path strictly below the served folder, or nothing. The text is judged first, then the
// resolved path, since a link inside the folder can lead out of it without any "..".
std::optional<std::string> Server::ResolveServedPath(const std::string& relative) const {
    if (!options_.fileRoot) return std::nullopt;
    const fs::path given(relative);
    // Joining a rooted path onto another drops the left side: root / "/etc" is "/etc". Such input
    // has to go before the join below.
    if (given.empty() || given.is_absolute() || given.has_root_name() || given.has_root_directory())
        return std::nullopt;
    for (const fs::path& part : given)
        if (part == "..") return std::nullopt;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(*options_.fileRoot), error);
    if (error) return std::nullopt;
    // Links in the part that exists are resolved, and a missing tail is accepted, so a result does
    // not mean that the file exists; FileHandler tests that.
    const fs::path full = fs::weakly_canonical(root / given, error);
    if (error) return std::nullopt;
    // Component by component: "/data/files2" does not lie inside "/data/files".
    auto rootPart = root.begin();
    auto fullPart = full.begin();
    // Walks both paths in step. For root "/data/files" and "/data/files/logs/a.txt" the parts "/",
    // "data" and "files" agree, and fullPart stops at "logs".
    for (; rootPart != root.end(); ++rootPart, ++fullPart) {
        if (rootPart->empty()) continue;
        if (fullPart == full.end() || *fullPart != *rootPart) return std::nullopt;
    }
    if (fullPart == full.end()) return std::nullopt;  // the folder itself
    return full.string();
}

void Server::FileHandler(RequestContext& context, bool download) {
    const std::optional<std::string> path = ResolveServedPath(context.match[1].str());
    std::error_code error;
    // The form with an error code answers false for a missing or unreadable path where the other
    // would throw. Passing lets later routes try, and HandleRequest answers 404 if none takes it.
    if (!path || !fs::is_regular_file(*path, error)) {
        context.pass = true;
        return;
    }
    std::string extension = fs::path(*path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A download goes out as plain bytes whatever its extension; the table is asked only when the
    // file is to be shown.
    const std::string type = download ? std::string("application/octet-stream") : ContentType(extension);
    ResponseExtension::WriteFile(context.Response(), *path, type, download);
}

namespace {

// Relative, without a root, a drive or a ".." component.
bool IsSafeRelativePath(const std::string& relative) {
    const fs::path given(relative);
    if (given.empty() || given.is_absolute() || given.has_root_name() || given.has_root_directory()) return false;
    for (const fs::path& part : given)
        if (part == "..") return false;
    // On POSIX a backslash is an ordinary character, so a\..\b is a single component and the loop
    // above does not see its "..".
    return relative.find('\\') == std::string::npos;
}

// Stands in when the options bring no fetcher. The path after the scheme is used as it is, without
// percent decoding.
FetchResult FetchFileUrl(const std::string& url) {
    constexpr std::string_view Scheme = "file://";
    if (url.compare(0, Scheme.size(), Scheme) != 0) return {{}, "Unsupported URL: " + url};
    // Far above any page file; only regular files are served, read once.
    constexpr std::uint64_t MaxFileBytes = 64u << 20;
    const std::string path = url.substr(Scheme.size());
    const FileIo::ReadResult read = FileIo::ReadBounded(path, MaxFileBytes);
    // WWWFileHandler recognises a missing file by the opening words of this text, so the two must
    // change together.
    if (read.status == FileIo::ReadStatus::Missing) return {{}, "Couldn't open file " + path};
    if (!read.Ok()) return {{}, read.error};
    FetchResult result;
    result.data.assign(read.content.begin(), read.content.end());
    return result;
}

}  // namespace

std::optional<std::string> Server::ResolveWebUrl(const std::string& relative) const {
    // The folder is a URL and cannot be resolved like a local path, so only the text of the
    // relative part is judged.
    if (!options_.fileRoot || !IsSafeRelativePath(relative)) return std::nullopt;
    std::string root = *options_.fileRoot;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + "/" + relative;
}

// Ends in one of three ways: the bytes, a pass for a refused path or missing file, or a 500 for
// other fetch errors. A custom fetcher must open its message with the same words for a missing
// file to be passed on.
void Server::WWWFileHandler(RequestContext& context, bool download) {
    const std::optional<std::string> url = ResolveWebUrl(context.match[1].str());
    if (!url) {
        context.pass = true;
        return;
    }
    const FetchResult fetched = options_.webFetcher ? options_.webFetcher(*url) : FetchFileUrl(*url);
    if (!fetched.error) {
        // The attachment header has to be set before the bytes are written, as headers go out
        // ahead of the body.
        if (download) ResponseExtension::SetAttachment(context.Response(), fs::path(*url).filename().string());
        ResponseExtension::WriteBytes(context.Response(), fetched.data, "application/octet-stream");
        return;
    }
    if (fetched.error->rfind("Couldn't open file", 0) == 0) {
        context.pass = true;
        return;
    }
    // The fetcher's text names paths of the device: it goes to the log, not to the page.
    Engine::Debug::LogWarning("[VeskConsole] Fetching a served file failed: " + *fetched.error);
    context.Response().Response(500, "Fatal error");
}

void Server::ListFiles(RequestContext& context) {
    if (!options_.fileRoot) {
        context.pass = true;
        return;
    }
    const std::string root = *options_.fileRoot;
    std::vector<fs::path> files;
    std::error_code error;
    // An error while stepping ends the walk and the page lists what was found so far; a folder
    // that cannot be opened gives an empty table.
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path());
    }
    // Directory order is unspecified, so the sort keeps the page the same between calls.
    std::sort(files.begin(), files.end());
    std::string token;
    {
        const std::lock_guard lock(tokenMutex_);
        // Each link carries the token, because the download request passes the same check as this
        // one. It is copied once, so the lock is not held while the page is built.
        token = token_;
    }
    // Links use the host the browser asked for, which ListenerCallback has already matched against
    // the served names, so they work under loopback and network names alike.
    const std::string host = HtmlEscape(context.Request().Header("Host"));
    std::string page = HttpFiles::fileList_header;
    page += "<p class=\"listHeader\">Listing files in Application's persistent datapath (<b>" + HtmlEscape(root) +
            "</b>)</p>\n<table>\n";
    page += "<tr><th>Filename</th><th style=\"text-align:right\">Size</th>"
            "<th style=\"text-align:right\">Modification date</th></tr>\n";
    for (const fs::path& file : files) {
        // For root "/data/files" the file "/data/files/logs/a.txt" becomes "/logs/a.txt", and
        // "/download" in front of it makes a path the download route matches.
        const std::string relative = "/" + fs::relative(file, root, error).generic_string();
        std::string stamp;
        const auto written = fs::last_write_time(file, error);
        // If the time cannot be read the cell stays empty. The file clock may count from another
        // epoch, so the value is converted to system time before it is split up.
        if (!error) {
            const std::time_t seconds = std::chrono::system_clock::to_time_t(
                std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                    std::chrono::file_clock::to_sys(written)));
            std::tm parts{};
            // The reentrant form matters, as several pool threads may build listings at once.
            // Times are in UTC, and the 19 characters plus terminator fit the buffer.
            gmtime_r(&seconds, &parts);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
            stamp = text;
        }
        // The path is encoded twice in the link, for the URL and then for the HTML attribute; the
        // visible name needs only the second.
        page += "<tr><td><a href=\"http://" + host + "/download" + HtmlEscape(RequestContext::UrlEncodePath(relative)) +
                "?token=" + token + "\">" +
                HtmlEscape(relative) + "</a><br></td><td style=\"text-align:right\">" +
                std::to_string(fs::file_size(file, error)) + "</td><td style=\"text-align:right\">" + stamp +
                "</td></tr>\n";
    }
    page += "</table></body></html>";
    ResponseExtension::WriteString(context.Response(), page, "text/html");
}

}  // namespace Vesk::VeskConsole
