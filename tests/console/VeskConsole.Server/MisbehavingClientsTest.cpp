// The console server against clients that misbehave: pages that stop reading, a large
// file list, and clients without the token that keep opening connections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "ConsoleTestWorld.hpp"
#include "LoopbackClient.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace Vesk::VeskConsole {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using VeskTest::Inbox;
using VeskTest::LoopbackClient;

constexpr float Dt = 1.0f / 60.0f;
namespace fs = std::filesystem;

// A client that sends its request (and, unless it reads, reads nothing), with a receive
// buffer of 4 KiB unless told otherwise.
int StalledConnection(std::uint32_t port, const std::string& request, int receiveBuffer = 4096) {
    const int fd = VeskTest::ConnectLoopback(port, receiveBuffer);
    if (fd < 0) return -1;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class MisbehavingClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VeskTest::BeginConsoleTest();
        root_ = fs::temp_directory_path() / ("vesk-misbehaving-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "saves");
        for (int i = 0; i < 300; ++i) std::ofstream(root_ / "saves" / ("slot" + std::to_string(i) + ".json")) << i;
        hub_ = StaticBehaviourUtil::StaticBehaviour::GetInstance();
        ServerOptions options;
        options.fileRoot = root_.string();
        options.writeStallMs = 300;
        server_ = std::make_unique<Server>(0, 0, hub_, true, options);
        extension_ = std::make_unique<RemoteConsoleExtension>(*server_, hub_);
        ASSERT_TRUE(server_->StartServer());
    }
    void TearDown() override {
        for (const int fd : stalled_) ::close(fd);
        extension_.reset();
        server_.reset();
        hub_.reset();
        VeskTest::EndConsoleTest();
        fs::remove_all(root_);
    }

    std::string Request(const std::string& target) const {
        return "GET " + target + (target.find('?') == std::string::npos ? "?" : "&") + "token=" + server_->Token() +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    // Sends the request and steps frames until the server closes the connection.
    std::string Exchange(const std::string& request) { return VeskTest::ExchangeByFrames(server_->Port(), request); }
    // Steps frames until the route reports it has run (waiting on that report between
    // frames, a few seconds at most).
    static bool StepUntilRan(std::future<void>& ran) {
        for (int frame = 0; frame < 500; ++frame) {
            if (ran.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) return true;
            Engine::StepFrames(1, Dt);
        }
        return false;
    }
    void Stall(const std::string& request) {
        stalled_.push_back(StalledConnection(server_->Port(), request));
        ASSERT_GE(stalled_.back(), 0);
    }
    std::string Upgrade() const {
        return LoopbackClient::Upgrade("/console/out?token=" + server_->Token(),
                                       "Origin: http://127.0.0.1:" + std::to_string(server_->Port()) + "\r\n");
    }

    fs::path root_;
    std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> hub_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<RemoteConsoleExtension> extension_;
    std::vector<int> stalled_;
};

// What a main-thread route saw of its own answer to a page that does not read.
struct Handed {
    bool returned = false;  // the write came back instead of failing
    std::size_t queued = 0;  // bytes still waiting for the peer then
    bool accepted = false;   // one more piece was queued behind it
    std::shared_ptr<NetStream> stream;
    Inbox<bool> sent;        // how that piece ended
    std::promise<void> ran;
};

// The main thread only queues an answer: a page that reads nothing cannot hold the
// frame, and its connection closes at the stall time-out, whatever is still queued.
TEST_F(MisbehavingClientsTest, AMainThreadAnswerToAPageThatStopsReadingIsQueuedAndTheStallClosesIt) {
    auto handed = std::make_shared<Handed>();
    server_->RegisterRoute(std::make_shared<ServerRoute>("^/large$", [handed](RequestContext& context) {
        handed->stream = context.Request().GetStream();
        // With its head still under the bound (the peer is not behind), and more than the
        // socket buffers of a page that reads nothing take.
        ResponseExtension::WriteString(context.Response(), std::string(NetStream::MaxBehindBytes - 4096, 'x'),
                                       "text/plain");
        handed->returned = true;
        handed->queued = handed->stream->QueuedBytes();
        handed->accepted = handed->stream->AsyncWrite(std::make_shared<const std::vector<std::uint8_t>>(1, 'y'),
                                                      [handed](bool ok) { handed->sent.Push(ok); });
        handed->ran.set_value();
    }));
    std::future<void> ran = handed->ran.get_future();
    Stall(Request("/large"));
    ASSERT_TRUE(StepUntilRan(ran));
    ASSERT_TRUE(handed->returned);
    EXPECT_GT(handed->queued, 0u);
    EXPECT_TRUE(handed->accepted);
    // Never sent: the connection was closed for taking nothing.
    ASSERT_EQ(handed->sent.WaitFor(1).size(), 1u);
    EXPECT_FALSE(handed->sent.Items().front());
    EXPECT_TRUE(handed->stream->IsClosed());
    EXPECT_EQ(handed->stream->QueuedBytes(), 0u);
}

// A page that reads slowly but steadily is no stalled page: it gets the whole answer,
// which stays queued over several stall time-outs (far more than the socket buffers hold).
TEST_F(MisbehavingClientsTest, APageThatReadsSlowlyReceivesTheWholeAnswerOverManyStallTimeOuts) {
    constexpr std::size_t Size = 32u << 20;
    server_->RegisterRoute(std::make_shared<ServerRoute>("^/slow$", [](RequestContext& context) {
        ResponseExtension::WriteString(context.Response(), std::string(Size, 'x'), "text/plain");
    }));
    const int fd = StalledConnection(server_->Port(), Request("/slow"), 0);
    ASSERT_GE(fd, 0);
    stalled_.push_back(fd);
    std::string head;
    std::size_t body = 0;
    std::vector<char> buffer(128u << 10);
    for (int step = 0; step < 5000; ++step) {
        Engine::StepFrames(1, Dt);
        // The reader's own pace (it waits for no other thread): at most 128 KiB every
        // 3 ms, a second or so in all, each pause well inside the time-out.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1) <= 0) continue;
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        if (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
            // The head is short: it arrives whole in the first reads.
            const std::string text(buffer.data(), static_cast<std::size_t>(got));
            const auto end = text.find("\r\n\r\n");
            head += text.substr(0, end == std::string::npos ? text.size() : end + 4);
            if (end != std::string::npos) body += text.size() - end - 4;
        } else {
            body += static_cast<std::size_t>(got);
        }
    }
    EXPECT_THAT(head, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(body, Size);
}

// A peer that already holds the bound unsent when more comes has fallen behind: it is
// closed at once and the writer learns it.
TEST_F(MisbehavingClientsTest, APeerFallenBehindItsBoundIsClosedAtTheNextWrite) {
    auto failed = std::make_shared<std::optional<bool>>();
    auto stream = std::make_shared<std::shared_ptr<NetStream>>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    server_->RegisterRoute(std::make_shared<ServerRoute>("^/flood$", [failed, stream, done](RequestContext& context) {
        *stream = context.Request().GetStream();
        // Far more than the socket buffers hold, so that most of it stays queued.
        context.Response().WriteBody(nullptr, 0);
        const std::vector<std::uint8_t> piece(4 * NetStream::MaxBehindBytes, 'x');
        context.Response().WriteBody(piece.data(), piece.size());
        try {
            context.Response().WriteBody(piece.data(), 1);
            *failed = false;
        } catch (const IoError&) {
            *failed = true;
        }
        done->set_value();
    }));
    Stall(Request("/flood"));
    ASSERT_TRUE(StepUntilRan(ran));
    ASSERT_TRUE(failed->has_value());
    EXPECT_TRUE(**failed);
    EXPECT_TRUE((*stream)->IsClosed());
}

// The list of a large folder is built on the pool thread: it is answered without a single
// frame, and pages that asked for it and stopped reading do not keep it from others.
TEST_F(MisbehavingClientsTest, TheFileListIsAnsweredWithoutAFrameWhilePagesThatAskedStopReading) {
    for (int i = 0; i < 4; ++i) Stall(Request("/utils/listFiles"));
    LoopbackClient page(server_->Port());
    page.Send(Request("/utils/listFiles"));
    const std::string answer = page.ReadToEnd();
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("/saves/slot299.json"));
    EXPECT_THAT(answer, HasSubstr("</table></body></html>"));
}

// The work threads open an alternate signal stack, so that a stack overflow on one still
// leaves a crash report.
TEST_F(MisbehavingClientsTest, ThePoolThreadsThatServeRoutesHaveAnAlternateSignalStack) {
    auto flags = std::make_shared<std::promise<int>>();
    server_->RegisterRoute(std::make_shared<ServerRoute>(
        "^/stack$",
        [flags](RequestContext& context) {
            stack_t current{};
            ::sigaltstack(nullptr, &current);
            flags->set_value(current.ss_flags);
            ResponseExtension::WriteString(context.Response(), "ok", "text/plain");
        },
        "(GET|HEAD)", false));
    LoopbackClient client(server_->Port());
    client.Send(Request("/stack"));
    EXPECT_THAT(client.ReadToEnd(), StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(flags->get_future().get() & SS_DISABLE, 0);
}

struct EarlyRefusal {
    bool socketPort;
    const char* token;  // nullptr: none
    const char* status;
};
void PrintTo(const EarlyRefusal& row, std::ostream* out) {
    *out << (row.socketPort ? "socket port" : "page port") << ", token " << (row.token ? row.token : "none");
}

class EarlyRefusalTest : public MisbehavingClientsTest, public ::testing::WithParamInterface<EarlyRefusal> {};

// The token is judged as soon as the request line is in: a client without it is refused
// at once, before it sends a header, and long before the request deadline.
TEST_P(EarlyRefusalTest, ARequestLineWithoutTheTokenIsRefusedBeforeItsHeaders) {
    const EarlyRefusal& row = GetParam();
    LoopbackClient client(row.socketPort ? server_->WebSocketPort() : server_->Port());
    client.Send(std::string("GET /index.html") + (row.token ? std::string("?token=") + row.token : "") +
                " HTTP/1.1\r\n");
    EXPECT_THAT(client.ReadHead(), StartsWith(std::string("HTTP/1.1 ") + row.status + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Rows, EarlyRefusalTest,
                         ::testing::Values(EarlyRefusal{false, nullptr, "401 Unauthorized"},
                                           EarlyRefusal{false, "0123", "403 Forbidden"},
                                           EarlyRefusal{true, nullptr, "401 Unauthorized"},
                                           EarlyRefusal{true, "0123", "403 Forbidden"}),
                         [](const ::testing::TestParamInfo<EarlyRefusal>& info) {
                             return std::string(info.param.socketPort ? "SocketPort" : "PagePort") +
                                    (info.param.token ? "WrongToken" : "NoToken");
                         });

// Keeps `count` connections open on a port, each sending `line` and nothing more; one the
// server ends is opened again at once.
class Hammer {
public:
    Hammer(std::uint32_t port, int count, std::string line) : thread_([this, port, count, line = std::move(line)] {
        Run(port, count, line);
    }) {}
    ~Hammer() {
        stop_ = true;
        thread_.join();
    }
    Hammer(const Hammer&) = delete;
    Hammer& operator=(const Hammer&) = delete;

    // Blocks until every connection has been opened once.
    void WaitUntilOpen() { open_.get_future().wait(); }
    int Reopened() const { return reopened_.load(); }

private:
    static int Open(std::uint32_t port, const std::string& line) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) < 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    void Run(std::uint32_t port, int count, const std::string& line) {
        std::vector<pollfd> fds;
        for (int i = 0; i < count; ++i) fds.push_back({Open(port, line), POLLIN, 0});
        open_.set_value();
        char buffer[4096];
        while (!stop_) {
            if (::poll(fds.data(), fds.size(), 10) < 0) break;
            for (pollfd& p : fds) {
                bool ended = p.fd < 0;
                if (!ended && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    ended = ::recv(p.fd, buffer, sizeof buffer, 0) <= 0;
                if (!ended) continue;
                if (p.fd >= 0) ::close(p.fd);
                p.fd = Open(port, line);
                p.revents = 0;
                ++reopened_;
            }
        }
        for (const pollfd& p : fds)
            if (p.fd >= 0) ::close(p.fd);
    }

    std::atomic<bool> stop_{false};
    std::atomic<int> reopened_{0};
    std::promise<void> open_;
    std::thread thread_;
};

class TokenlessClientsTest : public MisbehavingClientsTest, public ::testing::WithParamInterface<const char*> {};

// 300 clients on each port that never show the token, reconnecting as soon as they are
// let go: the token holder's page and its socket upgrade are still answered, every time.
TEST_P(TokenlessClientsTest, LeaveTheTokenHoldersPageAndUpgradeAnswered) {
    Hammer page(server_->Port(), 300, GetParam());
    Hammer socket(server_->WebSocketPort(), 300, GetParam());
    page.WaitUntilOpen();
    socket.WaitUntilOpen();
    for (int round = 0; round < 5; ++round) {
        EXPECT_THAT(Exchange(Request("/index.html")), StartsWith("HTTP/1.1 200 OK\r\n")) << "round " << round;
        LoopbackClient upgrade(server_->WebSocketPort());
        upgrade.Send(Upgrade());
        EXPECT_THAT(upgrade.ReadHead(), StartsWith("HTTP/1.1 101 ")) << "round " << round;
    }
}

std::string LineName(const ::testing::TestParamInfo<const char*>& info) {
    static const char* const names[] = {"Whole", "Partial", "Silent"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(RequestLines, TokenlessClientsTest,
                         ::testing::Values("GET /index.html HTTP/1.1\r\n",  // a whole request line
                                           "GET /index.html?tok",           // part of one
                                           ""),                             // nothing at all
                         LineName);

}  // namespace
}  // namespace Vesk::VeskConsole
