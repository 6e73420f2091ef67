// The game executable end to end: a forced error at frame 100 of a headless run leaves a
// report file and quits with exit code 1; the next run uploads the report to a loopback
// endpoint and deletes it.
#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// A one-thread HTTP server on 127.0.0.1 at a port of the system's choosing: it answers
// every request 200 and keeps each request's first line and body.
class LoopbackServer {
public:
    // Port 0 lets the system pick a free port, and getsockname reads back which one it was. The
    // socket is listening before the constructor returns, so a client may connect at once even if
    // the thread has not reached accept yet.
    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
            throw std::runtime_error("loopback server cannot listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the constructor's body, when all members exist, including mutex_ and
        // requests_, which are declared after thread_.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // Set before the shutdown that wakes accept: the failed accept sends Serve back to its
        // loop condition, which must find the flag already true or the loop would go round again.
        stopping_.store(true);
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    int Port() const { return port_; }
    // Returns a copy made under the lock, so the caller can walk it while the server thread goes
    // on adding requests.
    std::vector<std::pair<std::string, std::string>> Requests() {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Handles one connection at a time: reads until the announced body is complete, replies,
    // closes, then records the request. A client that connects meanwhile waits in the listen
    // queue.
    void Serve() {
        while (!stopping_.load()) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            std::string data;
            char buffer[4096];
            std::size_t bodyStart = std::string::npos;
            std::size_t contentLength = 0;
            while (true) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                // Zero means the client closed its side and a negative value is an error; both end
                // the reading with whatever has arrived.
                if (got <= 0) {
                    break;
                }
                data.append(buffer, static_cast<std::size_t>(got));
                if (bodyStart == std::string::npos) {
                    // Searched in all the data so far, not just the latest piece, because the
                    // blank line ending the headers may be split between two reads.
                    const auto end = data.find("\r\n\r\n");
                    if (end == std::string::npos) {
                        continue;
                    }
                    bodyStart = end + 4;
                    std::string headers = data.substr(0, end);
                    // Header names are case-insensitive in HTTP. Only this copy is lowered, so the
                    // recorded body keeps its case.
                    for (char& c : headers) {
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    }
                    const auto at = headers.find("content-length:");
                    if (at != std::string::npos) {
                        // 15 is the length of "content-length:", and stoul skips the space after
                        // it. Without the header the length stays 0 and the request ends with its
                        // headers.
                        contentLength = std::stoul(headers.substr(at + 15));
                    }
                }
                // With a body starting at 120 and a length of 30, reading stops once 150 bytes are
                // there. Waiting for the client to close instead could block both sides, since the
                // client is waiting for the reply.
                if (data.size() >= bodyStart + contentLength) {
                    break;
                }
            }
            // A JSON-RPC call is answered with a result under its own id.
            std::string answer;
            if (bodyStart != std::string::npos) {
                // With exceptions turned off, a body that is not JSON gives a discarded value,
                // which is no object, so the reply is a 200 with an empty body.
                const auto call = nlohmann::json::parse(data.substr(bodyStart), nullptr, false);
                if (call.is_object() && call.contains("id")) {
                    answer = nlohmann::json{{"jsonrpc", "2.0"}, {"id", call["id"]}, {"result", nlohmann::json::object()}}.dump();
                }
            }
            // Each connection serves a single request, so the reply announces the close that
            // follows.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
            // A connection that ended before its headers were complete gets a reply but is not
            // recorded.
            if (bodyStart != std::string::npos) {
                const std::lock_guard lock(mutex_);
                requests_.emplace_back(data.substr(0, data.find("\r\n")), data.substr(bodyStart));
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> requests_;
};

// Runs the real executable on a private tree under the temporary folder: an empty data folder that
// both runs share, and an assets folder made of links to the real one, with one file replaced.
class CrashEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vesk_crash_e2e_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        // The game's assets as they are, but for the SDK's server address.
        const fs::path assets(VESK_ASSETS_DIR);
        fs::create_directories(root_ / "assets" / "sdk");
        for (const auto& entry : fs::directory_iterator(assets)) {
            // The sdk folder is a real directory here and only its files are linked. Linking the
            // whole folder would make the write below change the game's own configuration.
            if (entry.path().filename() != "sdk") {
                fs::create_directory_symlink(entry.path(), root_ / "assets" / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(assets / "sdk")) {
            if (entry.path().filename() != "RuvoRunConfiguration.json") {
                fs::create_symlink(entry.path(), root_ / "assets" / "sdk" / entry.path().filename());
            }
        }
        std::ifstream in(assets / "sdk" / "RuvoRunConfiguration.json");
        // The ordered variant keeps the members in the order of the source file.
        nlohmann::ordered_json run = nlohmann::ordered_json::parse(in);
        run["serverUrl"] = "http://127.0.0.1:" + std::to_string(server_.Port());
        std::ofstream(root_ / "assets" / "sdk" / "RuvoRunConfiguration.json") << run.dump(2);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the game through the shell with its output and errors going to the named log, and
    // returns its exit code, or -1 if the status is not that of a normal exit. The paths are in
    // single quotes so that spaces in them do no harm.
    int RunTiles(const std::string& arguments, const std::string& logName) {
        const std::string command = "env TILES_DATA_DIR='" + (root_ / "data").string() + "' TILES_ASSETS_DIR='" +
                                    (root_ / "assets").string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    std::string(VESK_TILES_EXE) + "' --headless " + arguments + " > '" +
                                    (root_ / logName).string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log(const std::string& name) const {
        std::ifstream in(root_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> files;
        const fs::path folder = root_ / "data" / "crashReporter" / "reports";
        // Iterating a folder that does not exist would throw; no folder simply means no reports.
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    // Being a member, the server already has its port when SetUp writes the address, and it stays
    // up through both runs.
    LoopbackServer server_;
    fs::path root_;
};

TEST_F(CrashEndToEndTest, AForcedErrorIsReportedAndTheNextStartUploadsIt) {
    EXPECT_EQ(RunTiles("--frames 130 --crash-at-frame 100", "first.log"), 1) << Log("first.log");
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u) << Log("first.log");
    std::ifstream in(reports[0]);
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["Message"], "Forced error at frame 100");
    EXPECT_THAT(report["Breadcrumbs"].dump(), ::testing::HasSubstr("(frame: 100): Crashing on Engine Exception"));
    // The server was reachable during the first run, so an empty list shows that the report was
    // only stored, not sent.
    EXPECT_TRUE(server_.Requests().empty());

    // Uses the same data folder as the first run, which is how it finds the stored report.
    EXPECT_EQ(RunTiles("--frames 240 --sync-crash-reports", "second.log"), 0) << Log("second.log");
    EXPECT_THAT(Log("second.log"), ::testing::HasSubstr("tiles: crash reports synchronized: true"));
    const auto requests = server_.Requests();
    std::vector<std::string> crashBodies;
    for (const auto& [line, body] : requests) {
        // The SDK's crash reporter sends each report as one JSON-RPC call.
        if (body.find("\"crashReporter.sendCrashData\"") != std::string::npos) {
            crashBodies.push_back(body);
        }
    }
    // The lambda runs only if the count is wrong, and lists each request's first line with up to
    // 200 characters of its body.
    ASSERT_EQ(crashBodies.size(), 1u) << [&] {
        std::string seen;
        for (const auto& [line, body] : requests) {
            seen += line + " " + body.substr(0, 200) + "\n";
        }
        return seen;
    }();
    EXPECT_THAT(crashBodies[0], ::testing::HasSubstr("Forced error at frame 100"));
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
