// One iteration: a console server whose file folder holds 14,000 files. Four pages ask
// for the file list and then stop reading (receive buffers of 4 KiB), one page asks for
// it and reads it whole, and a command is run meanwhile. Frames are stepped until the
// reading page has the whole list and the command is answered. "worst_frame_ms" is the
// longest frame (the goal: none over 50 ms); "run_answer_ms" how long the command took.
// The reference, "listing_ms", is walking the folder and building the list with the
// standard library alone, which a frame used to cost once per page that asked;
// "worst_vs_listing" is the worst frame over it.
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
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>

#include "LoopbackClient.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace {

using namespace Vesk::VeskConsole;
namespace fs = std::filesystem;

constexpr int Files = 14'000;
constexpr int StalledPages = 4;

int Connect(std::uint32_t port, int receiveBuffer = 0) {
    const int fd = VeskTest::ConnectLoopback(port, receiveBuffer);
    if (fd < 0) std::abort();
    return fd;
}

void SendRequest(int fd, const std::string& target) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) std::abort();
}

// Everything the server sends until it closes the connection.
std::string ReadToEnd(int fd) {
    std::string all;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 30'000) <= 0) return all;
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) return all;
        all.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// What the list cost when built in a frame, without the server: the walk, the sort and
// one row per file with its size and time.
double ListingMs(const fs::path& root) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string page;
    for (const fs::path& file : files) {
        const auto written = fs::last_write_time(file).time_since_epoch().count();
        page += "<tr><td><a href=\"/download/" + fs::relative(file, root).generic_string() + "\">" +
                file.filename().string() + "</a></td><td>" + std::to_string(fs::file_size(file)) + "</td><td>" +
                std::to_string(written) + "</td></tr>\n";
    }
    benchmark::DoNotOptimize(page);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void StalledPagesAndALargeList(benchmark::State& state) {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    const fs::path root = fs::temp_directory_path() / ("vesk-bench-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (int i = 0; i < Files; ++i) {
        const fs::path folder = root / ("cached_downloads_of_remote_content_bundle_" + std::to_string(i / 500));
        if (i % 500 == 0) fs::create_directories(folder);
        std::ofstream(folder / ("persistent_saved_state_of_level_pack_and_profile_backup_number_" +
                                   std::to_string(i) + ".json")) << "{\"i\":" << i << "}";
    }
    double worstMs = 0;
    double runMs = 0;
    double listingMs = 0;
    std::size_t listingBytes = 0;
    {
        const auto hub = Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance();
        ServerOptions options;
        options.fileRoot = root.string();
        Server server(0, 0, hub, true, options);
        RemoteConsoleExtension extension(server, hub);
        if (!server.StartServer()) {
            state.SkipWithError("the console server did not start");
            return;
        }
        listingMs = ListingMs(root);
        const std::string list = "/utils/listFiles?token=" + server.Token();
        for (auto _ : state) {
            std::vector<int> stalled;
            for (int i = 0; i < StalledPages; ++i) {
                stalled.push_back(Connect(server.Port(), 4096));
                SendRequest(stalled.back(), list);
            }
            const int reading = Connect(server.Port());
            SendRequest(reading, list);
            const int run = Connect(server.Port());
            const auto runStart = std::chrono::steady_clock::now();
            SendRequest(run, "/console/run?command=help&token=" + server.Token());
            std::atomic<bool> listed{false};
            std::atomic<bool> answered{false};
            std::string listing;
            std::thread listReader([&] {
                listing = ReadToEnd(reading);
                listed = true;
            });
            std::thread runReader([&] {
                if (ReadToEnd(run).rfind("HTTP/1.1 200 ", 0) != 0) std::abort();
                runMs = std::max(runMs, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - runStart)
                                            .count());
                answered = true;
            });
            while (!listed || !answered) {
                const auto start = std::chrono::steady_clock::now();
                Engine::StepFrames(1, 1.0f / 60.0f);
                worstMs = std::max(
                    worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame
            }
            listReader.join();
            runReader.join();
            if (listing.find("</table></body></html>") == std::string::npos)
                state.SkipWithError("the reading page did not receive the whole list");
            listingBytes = listing.size();
            ::close(reading);
            ::close(run);
            for (const int fd : stalled) ::close(fd);
        }
        server.StopServer();
    }
    CMD::ResetForTests();
    Vesk::StaticBehaviourUtil::StaticBehaviour::ResetForTests();
    Engine::Reset();
    fs::remove_all(root);
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["run_answer_ms"] = runMs;
    state.counters["listing_ms"] = listingMs;
    state.counters["worst_vs_listing"] = worstMs / listingMs;
    state.counters["listing_bytes"] = static_cast<double>(listingBytes);
}

BENCHMARK(StalledPagesAndALargeList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
