// One iteration: a console server whose log holds 50,000 lines; 300 log pages open their
// sockets at once, and frames are stepped until every page holds the whole log. Each
// frame's wall time is taken; "worst_frame_ms" is the longest (the goal: none over 50 ms).
// The reference, "rebuild_ms", is building the whole log's markup once, which every
// opening page used to cost inside one frame; "worst_vs_old_frame" is the worst frame
// over the 300 rebuilds of the old first frame.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>

#include "LoopbackClient.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/LogManager.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace {

using namespace Vesk::VeskConsole;

// Runs a real console server in this process and plays the pages that open log sockets to it over
// loopback, while the main thread steps engine frames and times them. A second thread drains the
// sockets, decodes WebSocket frames just far enough to count payload bytes, and raises an atomic
// flag once the pages have their full total or data stops coming. That total comes from the
// server's own markup function, so the log must be filled before it is taken and stay unchanged
// while pages read.
constexpr int Lines = 50'000;
constexpr int Pages = 300;

int Connect(std::uint32_t port) {
    const int fd = VeskTest::ConnectLoopback(port);
    if (fd < 0) std::abort();
    return fd;
}

// One page's socket as the reader sees it: the answer head, then frames whose payload
// bytes are counted.
struct Page {
    int fd = -1;
    std::string pending;
    bool headDone = false;
    std::size_t payload = 0;

    // Takes the bytes of one recv and consumes whatever is whole. TCP may split the stream
    // anywhere, so an unfinished head or frame stays in `pending` for the next call.
    void Take(const char* data, std::size_t size) {
        pending.append(data, size);
        if (!headDone) {
            const auto end = pending.find("\r\n\r\n");
            if (end == std::string::npos) return;
            // The same recv may already hold the first frames, so the cut stops right after the
            // blank line and the loop below parses the rest.
            pending.erase(0, end + 4);
            headDone = true;
        }
        for (;;) {
            if (pending.size() < 2) return;
            const auto* at = reinterpret_cast<const std::uint8_t*>(pending.data());
            // The low seven bits are the length itself up to 125; 126 and 127 announce a 2-byte or
            // 8-byte big-endian length. Server frames carry no masking key, so the payload follows
            // directly. A 300-byte payload has 126 here, then 0x01 0x2C: 256 + 44 = 300, behind a
            // 4-byte header.
            std::uint64_t length = at[1] & 0x7F;
            std::size_t header = 2;
            if (length == 126) header = 4;
            if (length == 127) header = 10;
            if (pending.size() < header) return;
            if (header == 4) length = (std::uint64_t{at[2]} << 8) | at[3];
            if (header == 10) {
                length = 0;
                for (int i = 0; i < 8; ++i) length = (length << 8) | at[2 + i];
            }
            if (pending.size() < header + length) return;
            payload += length;
            pending.erase(0, header + length);
        }
    }
};

// Reads every page until each holds `expected` payload bytes.
void ReadAll(std::vector<Page>& pages, std::size_t expected, std::atomic<bool>& done) {
    std::vector<pollfd> fds;
    for (const Page& page : pages) fds.push_back({page.fd, POLLIN, 0});
    std::vector<char> buffer(1 << 16);
    std::size_t complete = 0;
    while (complete < pages.size()) {
        // A full second without data from any page, or a poll error, gives up; the caller then
        // finds the short pages by their payload.
        if (::poll(fds.data(), fds.size(), 1000) <= 0) break;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            const ssize_t got = ::recv(fds[i].fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                // poll skips negative descriptors, so a closed page is no longer watched. The page
                // keeps its own `fd`, which the caller still has to close.
                fds[i].fd = -1;
                continue;
            }
            // Counts a page on the read that crosses `expected` and not again if more data
            // follows.
            const bool before = pages[i].payload >= expected;
            pages[i].Take(buffer.data(), static_cast<std::size_t>(got));
            if (!before && pages[i].payload >= expected) ++complete;
        }
    }
    // Set on the timeout path too, otherwise the frame loop waiting on it would not end.
    done = true;
}

void OpeningLogPages(benchmark::State& state) {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    double worstMs = 0;
    double rebuildMs = 0;
    std::int64_t frames = 0;
    {
        // This scope destroys the extension and the server before the resets below it run.
        const auto hub = Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance();
        ServerOptions options;
        options.maxConnections = Pages + 16;
        Server server(0, 0, hub, true, options);
        RemoteConsoleExtension extension(server, hub);
        if (!server.StartServer()) {
            state.SkipWithError("the console server did not start (a build without VESK_CONSOLE_SERVER?)");
            return;
        }
        LogManager& logs = CMD::Instance().Logs();
        for (int i = 0; i < Lines; ++i)
            logs.CreateEntry(Engine::LogType::Log, "line " + std::to_string(i) + " of the long log", false);
        const auto rebuildStart = std::chrono::steady_clock::now();
        std::size_t expected = 0;
        // Sums bytes rather than entries, because the pages can be checked by payload size however
        // the server groups lines into frames.
        for (const auto& entry : logs.Entries()) expected += RemoteConsoleExtension::LogEntryHtml(*entry).size();
        rebuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rebuildStart).count();

        // The origin names the HTTP port, as for a page served from there, although the socket
        // itself connects to the WebSocket port.
        const std::string upgrade = "GET /console/out?token=" + server.Token() +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                                    "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                    "Origin: http://127.0.0.1:" +
                                    std::to_string(server.Port()) + "\r\n\r\n";
        for (auto _ : state) {
            std::vector<Page> pages(Pages);
            // No frame is stepped until all the requests are sent, so the opens fall together on
            // the first frames.
            for (Page& page : pages) {
                page.fd = Connect(server.WebSocketPort());
                if (::send(page.fd, upgrade.data(), upgrade.size(), MSG_NOSIGNAL) < 0) std::abort();
            }
            std::atomic<bool> done{false};
            // Reading on its own thread keeps the client's work out of the timed span. Until the
            // join, `pages` belongs to that thread.
            std::thread reader([&] { ReadAll(pages, expected, done); });
            while (!done) {
                const auto start = std::chrono::steady_clock::now();
                Engine::StepFrames(1, 1.0f / 60.0f);
                worstMs = std::max(
                    worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                ++frames;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame
            }
            reader.join();
            for (const Page& page : pages) {
                if (page.payload < expected) state.SkipWithError("a page did not receive the whole log");
                ::close(page.fd);
            }
            // Closed sockets are disposed at the next frames.
            for (int i = 0; i < 10; ++i) Engine::StepFrames(1, 1.0f / 60.0f);
        }
        server.StopServer();
    }
    CMD::ResetForTests();
    Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    Engine::Reset();
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["rebuild_ms"] = rebuildMs;
    // With a rebuild of 20 ms the old first frame is 20 * 300 = 6000 ms, so a worst frame of 30 ms
    // gives 0.005.
    state.counters["worst_vs_old_frame"] = worstMs / (rebuildMs * Pages);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

// The iteration count is fixed because each one takes many frames. The reported time includes
// connecting and the sleeps, so the counters carry the result.
BENCHMARK(OpeningLogPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
