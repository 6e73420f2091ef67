// The console server and its browser routes over loopback, served by stepping frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/PlayerPrefs.hpp>
#include <Engine/Time.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <regex>

#include "ConsoleTestWorld.hpp"
#include "LoopbackClient.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/LogManager.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"
#include "Vesk/VeskConsole/Console/RoutineValue.hpp"
#include "Vesk/VeskConsole/Server/HarnixConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/HttpFiles.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"
#include "Vesk/VeskConsole/WebSockets/TcpListener.hpp"

namespace Vesk::VeskConsole {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using VeskTest::Frame;
using VeskTest::LoopbackClient;

// One step of a sixtieth of a second: the 0.05 s wait in Countdown lasts about three frames at
// this rate.
constexpr float Dt = 1.0f / 60.0f;
namespace fs = std::filesystem;

// Carries one toggle and one button, so a test can hand the button route the index of a widget
// that is not a button.
class Panel {
public:
    bool god = false;
    // Does nothing, because the tests look at how the request is answered and not at any effect of
    // the press.
    void Press() {}
    static void DescribeConsole(TypeBuilder<Panel>& type) {
        type.Field("god", &Panel::god).With(CMDToggle("God", 0));
        type.Method("Press", &Panel::Press).With(CMDButton("Press", 1));
    }
};

// A button whose command answers a routine that waits a frame and hands back a value.
class Countdown {
public:
    // Static, so a value set by one test stays until the next assignment. Run reads it when it
    // resumes after its first yield, not when the button is pressed, so a change made before that
    // resume alters what the earlier press hands back.
    static inline std::string last = "done";
    // With an empty `last` the routine ends after its first yield without handing back a value,
    // which is the case that must leave the log untouched.
    Engine::Routine Run() {
        co_yield nullptr;
        if (!last.empty()) co_yield std::make_shared<RoutineValue>(last);
    }
    // Yields a wait instruction and never a plain value, to show that such a yield is not taken
    // for a result.
    Engine::Routine Wait() { co_yield Engine::WaitForSeconds{0.05f}; }
    static void DescribeConsole(TypeBuilder<Countdown>& type) {
        type.Method("Run", &Countdown::Run).With(CMDButton("Run", 0));
        type.Method("Wait", &Countdown::Wait).With(CMDButton("Wait", 1));
    }
};

// The main thread's log lines while it lives.
class LogLines {
public:
    LogLines() { Engine::Debug::logMessageReceived.Add(handler_); }
    // The handler holds a pointer to this object, so it has to leave the event before the object
    // dies, or the next log line would call into freed memory.
    ~LogLines() { Engine::Debug::logMessageReceived.Remove(handler_); }
    // A copy would carry a handler still bound to the source object, and its destructor would
    // remove the source's subscription.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    std::vector<std::string> lines;

private:
    using Handler = Runtime::Event<const std::string&, const std::string&, Engine::LogType>::Handler;
    // Keeps the message alone; the second string and the log type are dropped, so tests can match
    // on text only.
    void OnLog(const std::string& line, const std::string&, Engine::LogType) { lines.push_back(line); }
    // Member initialisers run before the constructor's body, so the handler is already bound when
    // the constructor adds it to the event.
    Handler handler_ = Handler::Bind<&LogLines::OnLog>(this);
};

// Gives each test a started server, the console routes on it and a small file tree of its own.
// Page requests are answered while the test itself steps frames, so a test that reads a page
// without stepping would wait in vain.
class RemoteConsoleServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VeskTest::BeginConsoleTest();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, which is why the folder is removed before it is filled.
        root_ = fs::temp_directory_path() / ("vesk-remote-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "files" / "logs");
        // A sibling whose name begins with the served folder's name: a check that merely compared
        // path prefixes as text would take "files2" for something inside "files".
        fs::create_directories(root_ / "files2");
        std::ofstream(root_ / "files" / "logs" / "run.log") << "hello log";
        std::ofstream(root_ / "files2" / "secret.txt") << "secret";
        // Lies one level above the served folder, as the target for the climbing paths.
        std::ofstream(root_ / "outside.txt") << "outside";
        hub_ = StaticBehaviourUtil::StaticBehaviour::GetInstance();
        // A virtual call that reaches a derived fixture's override, since SetUp runs after
        // construction is complete. The file root is set afterwards, so an override cannot choose
        // it.
        ServerOptions options = Options();
        options.fileRoot = (root_ / "files").string();
        // Ports are given as 0, so no number is known beforehand; tests read the ones in use from
        // Port() and WebSocketPort() after the start.
        server_ = std::make_unique<Server>(0, 0, hub_, true, options);
        // Takes a reference to the server, so the server has to exist first; the routes are in
        // place before the start.
        extension_ = std::make_unique<RemoteConsoleExtension>(*server_, hub_);
        ASSERT_TRUE(server_->StartServer());
    }
    // Undoes SetUp in reverse: the extension goes before the server it refers to, the hub
    // reference after both, and the files last, when nothing serves them any more.
    void TearDown() override {
        extension_.reset();
        server_.reset();
        hub_.reset();
        VeskTest::EndConsoleTest();
        fs::remove_all(root_);
    }

    // The defaults. A derived fixture overrides this to change an option before the server is
    // built.
    virtual ServerOptions Options() const { return {}; }

    // Picks the separator by looking for an existing query: "/console.css" gets "?token=", while
    // "/console/run?command=x" gets "&token=". The token is read at the call because each start
    // makes a new one.
    std::string WithToken(const std::string& target) const {
        return target + (target.find('?') == std::string::npos ? "?" : "&") + "token=" + server_->Token();
    }

    // Sends the raw request and steps frames until the server closes the connection.
    std::string Exchange(const std::string& request) { return VeskTest::ExchangeByFrames(server_->Port(), request); }
    // Sends the Host without a port, a form the server accepts, as the host header cases below
    // confirm.
    std::string Get(const std::string& target) { return Exchange("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); }
    // Takes what follows the first blank line; the 4 skips its two line ends. An answer without a
    // blank line gives an empty string, so an empty result alone does not prove that a complete
    // answer came.
    static std::string Body(const std::string& answer) {
        const auto end = answer.find("\r\n\r\n");
        return end == std::string::npos ? std::string{} : answer.substr(end + 4);
    }

    // Names the page's port and not the socket port, because an upgrade is judged by the page it
    // comes from.
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }

    fs::path root_;
    std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> hub_;
    std::unique_ptr<Server> server_;
    // Declared after server_, so the language's reverse order of destruction also removes it
    // first.
    std::unique_ptr<RemoteConsoleExtension> extension_;
};

TEST_F(RemoteConsoleServerTest, ARequestWithoutTheTokenAnswers401AndAWrongOne403) {
    EXPECT_THAT(Get("/index.html"), StartsWith("HTTP/1.1 401 Unauthorized\r\n"));
    EXPECT_THAT(Get("/index.html?token=0123"), StartsWith("HTTP/1.1 403 Forbidden\r\n"));
    // Has the length of a real token, 32 characters, so it is refused for its content, where the
    // one above already differs in length.
    EXPECT_THAT(Get("/index.html?token=" + std::string(32, 'a')), StartsWith("HTTP/1.1 403 Forbidden\r\n"));
}

TEST_F(RemoteConsoleServerTest, TheRootServesThePageNamingTheWebSocketPortInUse) {
    const std::string answer = Get(WithToken("/"));
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-Type: text/html\r\n"));
    // The server was asked for port 0, so the page can only be right if the number is filled in
    // after the socket listener has its port.
    EXPECT_THAT(Body(answer), HasSubstr("var socketPort = " + std::to_string(server_->WebSocketPort()) + ";"));
    EXPECT_NE(server_->WebSocketPort(), 0u);
}

// The browser's first fetch of the style sheet already carries the token.
TEST_F(RemoteConsoleServerTest, ThePageAsksForTheStyleSheetWithItsToken) {
    const std::string page = Body(Get(WithToken("/")));
    EXPECT_THAT(page, HasSubstr("<link rel=\"stylesheet\" href=\"console.css?token=" + server_->Token() + "\""));
    // A mark left in the page would mean that it was sent without the token being put in its
    // place.
    EXPECT_THAT(page, Not(HasSubstr(HttpFiles::TokenMark)));
}

// Every page function the widget markup calls is one the page defines.
TEST_F(RemoteConsoleServerTest, ThePageDefinesEveryHookTheWidgetMarkupCalls) {
    // One member for each kind of widget, so the generated markup contains every sort of call
    // checked here. The type is local because no other test needs it.
    struct AllKinds {
        bool flag = false;
        float level = 1;
        std::string mode = "a";
        std::string name = "n";
        void Press() {}
        std::vector<std::string> Modes() { return {"a", "b"}; }
        static void DescribeConsole(TypeBuilder<AllKinds>& type) {
            // Registered without a widget: the dropdown refers to this method by the text "Modes"
            // to get its choices, so renaming one means renaming the other.
            type.Method("Modes", &AllKinds::Modes);
            type.Method("Press", &AllKinds::Press).With(CMDButton("Press", 0));
            type.Field("flag", &AllKinds::flag).With(CMDToggle("Flag", 1));
            type.Field("level", &AllKinds::level).With(CMDSlider(0.0f, 4.0f, "Level", 2));
            type.Field("mode", &AllKinds::mode).With(CMDDropdown("Mode", std::string("Modes"), 3));
            type.Field("name", &AllKinds::name).With(CMDInputField("Name", 4));
        }
    };
    // The switch is a static call and not a setting of this CMD, so it is turned off again as soon
    // as the markup is built.
    CMDWidget::SetViewsEnabled(true);
    AllKinds kinds;
    CMD::Instance().AddCommandsFromObject(&kinds);
    const std::string markup = CMD::Instance().Widgets()->BuildHTMLView();
    CMDWidget::SetViewsEnabled(false);
    const std::string page = HttpFiles::index_html2;
    // The second group is the name of the function called: from onclick="press(3)" it takes
    // "press". Both quote styles are accepted.
    const std::regex call(R"(on(click|change|input)=["'](\w+)\()");
    // A set, so a function called by several widgets counts once.
    std::set<std::string> hooks;
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), call); it != std::sregex_iterator(); ++it)
        hooks.insert((*it)[2].str());
    // Five widgets with a function each. The count also stops the loop below from passing on an
    // empty set if the markup were missing or the pattern no longer matched.
    EXPECT_EQ(hooks.size(), 5u) << markup;
    // Looks for this exact spelling in the second part of the page, so a hook defined in another
    // form would fail here even if a browser could call it.
    for (const std::string& hook : hooks) EXPECT_THAT(page, HasSubstr("window." + hook + " = function")) << hook;
}

TEST_F(RemoteConsoleServerTest, ThePageLoadsNoScriptFromOutside) {
    // The page is kept in two parts; both are searched.
    const std::string page = HttpFiles::index_html + HttpFiles::index_html2;
    EXPECT_THAT(page, Not(HasSubstr("<script src")));
    EXPECT_THAT(page, Not(HasSubstr("https://")));
}

TEST_F(RemoteConsoleServerTest, TheStyleSheetIsServedAsCss) {
    const std::string answer = Get(WithToken("/console.css"));
    EXPECT_THAT(answer, HasSubstr("Content-Type: text/css\r\n"));
    // Compared whole, so the style sheet has to go out without any replacement or added bytes.
    EXPECT_EQ(Body(answer), HttpFiles::console_css);
}

TEST_F(RemoteConsoleServerTest, RunAnswersASpace) {
    // The space in the command is encoded twice: "%2520" decodes once to "%20" and a second time
    // to a space. The route's answer is a single space and not the command's output.
    EXPECT_EQ(Body(Get(WithToken("/console/run?command=help%2520me"))), " ");
}

TEST_F(RemoteConsoleServerTest, AButtonRequestNamingAToggleAnswersButtonNotFound) {
    Panel panel;
    CMD::Instance().AddCommandsFromObject(&panel);
    const auto& widgets = CMD::Instance().Widgets()->Widgets();
    // Stays -1 if no toggle is found, which the assertion below turns into a stop before a
    // meaningless request is sent.
    int toggle = -1;
    // The route takes a position in this list, so the toggle's place is searched for instead of
    // assumed. The cast tells the widget kinds apart.
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (std::dynamic_pointer_cast<CMDToggle>(widgets[i])) toggle = static_cast<int>(i);
    ASSERT_GE(toggle, 0);
    // The index itself is valid and only the kind is wrong; for a toggle at position 0 the answer
    // reads "Button (0) not found".
    EXPECT_EQ(Body(Get(WithToken("/console/runCommandButton?index=" + std::to_string(toggle)))),
              "Button (" + std::to_string(toggle) + ") not found");
}

TEST_F(RemoteConsoleServerTest, AFailingRouteAnswers500WithAFixedReasonAndNoDetails) {
    // "x<script>" cannot be read as a number, so the route fails while handling the request.
    const std::string answer = Get(WithToken("/console/runCommandButton?index=x<script>"));
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 500 Fatal error\r\n"));
    // Neither the parameter's name nor anything else of the failure may show up in the answer.
    EXPECT_THAT(answer, Not(HasSubstr("index")));
}

TEST_F(RemoteConsoleServerTest, ARouteThatPassesWithNoLaterRouteAnswers404) {
    // Setting pass hands the request on to later routes. This one is registered after the
    // extension's routes and nothing behind it matches, so the request ends without an answer of
    // its own.
    server_->RegisterRoute(std::make_shared<ServerRoute>("^/declines$", [](RequestContext& context) {
        context.pass = true;
    }));
    EXPECT_THAT(Get(WithToken("/declines")), StartsWith("HTTP/1.1 404 Not Found\r\n"));
}

TEST_F(RemoteConsoleServerTest, ADownloadAnswersTheFileAsAnAttachmentWithItsLength) {
    const std::string answer = Get(WithToken("/download/logs/run.log"));
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    // "hello log" is 9 bytes.
    EXPECT_THAT(answer, HasSubstr("Content-Length: 9\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-Type: application/octet-stream\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-disposition: attachment; filename=\"run.log\"\r\n"));
    EXPECT_EQ(Body(answer), "hello log");
}

// A file's name enters the attachment header quoted, or the download is refused when no
// header can carry it; the list links to it percent-encoded.
TEST_F(RemoteConsoleServerTest, AttachmentNamesAreQuotedOrRefusedAndListLinksPercentEncoded) {
    // The quotes would end the header's quoted name early, and the space, '#' and '?' would break
    // up a URL, so one name tests both kinds of encoding.
    std::ofstream(root_ / "files" / "say \"hi\" #1?.txt") << "hi";
    // The hex escape ends at the dot, which is not a hex digit, so the name holds a single control
    // byte.
    std::ofstream(root_ / "files" / "ctrl\x01.txt") << "x";
    const std::string quoted = Get(WithToken("/download/say%20%22hi%22%20%231%3F.txt"));
    EXPECT_THAT(quoted, StartsWith("HTTP/1.1 200 OK\r\n"));
    // In the header the quotes get a backslash, while '#' and '?' stay as they are; in the URL
    // above the same characters are percent-encoded.
    EXPECT_THAT(quoted, HasSubstr("Content-disposition: attachment; filename=\"say \\\"hi\\\" #1?.txt\"\r\n"));
    EXPECT_THAT(Get(WithToken("/download/ctrl%01.txt")), StartsWith("HTTP/1.1 400 Bad Request\r\n"));
    const std::string list = Get(WithToken("/utils/listFiles"));
    // The name's own '?' is written as %3F, so the plain '?' that follows really starts the query
    // with the token.
    EXPECT_THAT(list, HasSubstr("/download/say%20%22hi%22%20%231%3F.txt?token="));
}

// "%00" decodes to a NUL, which would cut the name short at the file system.
TEST_F(RemoteConsoleServerTest, APathDecodingToANulIsRefusedWith400) {
    // Cut at the NUL, the path would open run.log although the request names a .png, which is why
    // its content is checked for as well.
    const std::string answer = Get(WithToken("/download/logs/run.log%00.png"));
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 400 Bad Request\r\n"));
    EXPECT_THAT(answer, Not(HasSubstr("hello log")));
}

class DownloadOutsideTest : public RemoteConsoleServerTest, public ::testing::WithParamInterface<std::string> {};

// A missing file and a forbidden path get the same 404, so the answer does not tell whether
// something exists outside the folder.
TEST_P(DownloadOutsideTest, IsNotServed) {
    std::string target = GetParam();
    const auto at = target.find("ROOT");
    // The temporary folder is known only at run time, so the parameter carries a four-letter mark.
    // The folder's path is absolute, so the result has a double slash after "download"; joined to
    // the root by std::filesystem, an absolute right side would replace the root altogether.
    if (at != std::string::npos) target.replace(at, 4, root_.string());
    const std::string answer = Get(WithToken(target));
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 404 Not Found\r\n"));
    // These words are the files' contents but also parts of some targets, so an answer that echoed
    // the path would fail too.
    EXPECT_THAT(answer, Not(HasSubstr("outside")));
    EXPECT_THAT(answer, Not(HasSubstr("secret")));
}

// Covers climbing in plain and encoded form, an encoded slash towards the sibling folder, absolute
// paths, a file that does not exist and a folder in place of a file.
INSTANTIATE_TEST_SUITE_P(Paths, DownloadOutsideTest,
                         ::testing::Values("/download/../outside.txt", "/download/logs/../../outside.txt",
                                           "/download/%2e%2e/outside.txt", "/download/..%2Ffiles2/secret.txt",
                                           "/download/ROOT/outside.txt", "/download//etc/hostname",
                                           "/download/missing.txt", "/download/logs"));

TEST_F(RemoteConsoleServerTest, TheFileListEscapesNamesAndLinksThroughTheServedHost) {
    // A name that would become a bold tag if the list wrote it unescaped.
    std::ofstream(root_ / "files" / "<b>x.txt") << "x";
    // Differs from the address used by Get, so the link below shows that the list takes its host
    // from the request.
    const std::string host = "localhost:" + std::to_string(server_->Port());
    const std::string answer =
        Exchange("GET " + WithToken("/utils/listFiles") + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    EXPECT_THAT(answer, HasSubstr("http://" + host + "/download/logs/run.log?token="));
    EXPECT_THAT(answer, HasSubstr("&lt;b&gt;x.txt"));
    EXPECT_THAT(answer, Not(HasSubstr("<b>x")));
    // The sibling folder and its file must not be listed.
    EXPECT_THAT(answer, Not(HasSubstr("secret")));
}

// Only the names this server answers to pass: a rebound DNS name, another port or no Host
// at all is misdirected, whatever the token.
class HostHeaderTest : public RemoteConsoleServerTest,
                       public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

// The bool of each pair tells whether the host is to be accepted. The token is valid in every
// case, so a refusal can only come from the host.
TEST_P(HostHeaderTest, IsCheckedAgainstTheServedNames) {
    std::string host = GetParam().first;
    const auto portAt = host.find("{port}");
    // The parameters are fixed before the server has a port, so the real number replaces the six
    // characters of "{port}" here.
    if (portAt != std::string::npos) host.replace(portAt, 6, std::to_string(server_->Port()));
    // An empty host leaves out the whole header line; it does not send a Host with an empty value.
    const std::string header = host.empty() ? "" : "Host: " + host + "\r\n";
    const std::string answer = Exchange("GET " + WithToken("/console.css") + " HTTP/1.1\r\n" + header + "\r\n");
    EXPECT_THAT(answer, StartsWith(GetParam().second ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 421 Misdirected Request\r\n"))
        << host;
}

// Accepted are served names in any letter case, with the right port or with none. Refused are a
// foreign name, a wrong port, a name that merely begins with a served one, and a missing header.
INSTANTIATE_TEST_SUITE_P(Hosts, HostHeaderTest,
                         ::testing::Values(std::pair<const char*, bool>{"127.0.0.1:{port}", true},
                                           std::pair<const char*, bool>{"LocalHost:{port}", true},
                                           std::pair<const char*, bool>{"127.0.0.1", true},
                                           std::pair<const char*, bool>{"evil.example:{port}", false},
                                           std::pair<const char*, bool>{"127.0.0.1:1", false},
                                           std::pair<const char*, bool>{"127.0.0.1.evil.example", false},
                                           std::pair<const char*, bool>{"", false}));

TEST_F(RemoteConsoleServerTest, AnUpgradesOriginIsTheServedPageNotTheRequestsHost) {
    const std::string pagePort = std::to_string(server_->Port());
    const std::string socketPort = std::to_string(server_->WebSocketPort());
    // Opens a new connection for each pair of host and origin and returns the answer's head. No
    // frame is stepped, so the handshake has to be answered without the main thread's help.
    const auto upgrade = [&](const std::string& host, const std::string& origin) {
        LoopbackClient client(server_->WebSocketPort());
        std::string request = LoopbackClient::Upgrade(WithToken("/console/out"), "Origin: " + origin + "\r\n");
        request.replace(request.find("Host: 127.0.0.1"), 15, "Host: " + host);
        client.Send(request);
        return client.ReadHead();
    };
    // A rebound name carries its own name in both Host and Origin.
    EXPECT_THAT(upgrade("evil.example:" + socketPort, "http://evil.example:" + pagePort), StartsWith("HTTP/1.1 421 "));
    // The host is now a served one, so only the origin is left to refuse.
    EXPECT_THAT(upgrade("127.0.0.1:" + socketPort, "http://evil.example:" + pagePort), StartsWith("HTTP/1.1 403 "));
    // The name is served, but the port is the socket's own; the page does not come from there.
    EXPECT_THAT(upgrade("127.0.0.1:" + socketPort, "http://127.0.0.1:" + socketPort), StartsWith("HTTP/1.1 403 "));
    // A served name without a port is another origin (port 80), not the page.
    EXPECT_THAT(upgrade("127.0.0.1:" + socketPort, "http://127.0.0.1"), StartsWith("HTTP/1.1 403 "));
    EXPECT_THAT(upgrade("127.0.0.1:" + socketPort, "http://localhost"), StartsWith("HTTP/1.1 403 "));
    // Host and Origin may use different served names, as long as the origin carries the page's
    // port.
    EXPECT_THAT(upgrade("127.0.0.1:" + socketPort, "http://localhost:" + pagePort), StartsWith("HTTP/1.1 101 "));
}

TEST_F(RemoteConsoleServerTest, AnUpgradeWithoutTheTokenOrFromAForeignOriginIsRefused) {
    {
        LoopbackClient client(server_->WebSocketPort());
        // The origin is right, so the 401 is due to the missing token alone.
        client.Send(LoopbackClient::Upgrade("/console/out", "Origin: " + Origin() + "\r\n"));
        EXPECT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 401 "));
    }
    {
        LoopbackClient client(server_->WebSocketPort());
        client.Send(LoopbackClient::Upgrade(WithToken("/console/out"), "Origin: http://evil.example\r\n"));
        EXPECT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 403 "));
    }
    {
        LoopbackClient client(server_->WebSocketPort());
        // Passes no Origin line at all, which is refused just like a foreign one.
        client.Send(LoopbackClient::Upgrade(WithToken("/console/out")));
        EXPECT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 403 "));
    }
}

TEST_F(RemoteConsoleServerTest, AnUpgradeForNoRouteIsRefusedWith404) {
    LoopbackClient client(server_->WebSocketPort());
    // Token and origin are valid, so nothing but the unknown path can cause the refusal. It comes
    // as an HTTP answer instead of a socket that opens and then closes.
    client.Send(LoopbackClient::Upgrade(WithToken("/console/nothing"), "Origin: " + Origin() + "\r\n"));
    EXPECT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 404 "));
}

TEST_F(RemoteConsoleServerTest, ALogLineWithMarkupReachesThePageAsTextWithItsColour) {
    LoopbackClient client(server_->WebSocketPort());
    client.Send(LoopbackClient::Upgrade(WithToken("/console/out"), "Origin: " + Origin() + "\r\n"));
    ASSERT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 101 "));
    // The handler is made on the main thread and first sends the (empty) log so far.
    for (int frame = 0; frame < 500 && !client.Poll(10); ++frame) Engine::StepFrames(1, Dt);
    // Takes the first message off the connection, so that the next read can only return the line
    // logged below.
    const std::optional<Frame> initial = client.ReadFrame();
    ASSERT_TRUE(initial);
    CMD::Instance().Logs().CreateEntry(Engine::LogType::Log, "<script>alert(1)</script> & <color=#ff0000>red</color>",
                                       false);
    // No frame is stepped between the entry and this read: once the handler exists, a new line is
    // sent without waiting for one.
    const std::optional<Frame> line = client.ReadFrame();
    ASSERT_TRUE(line);
    // Everything is escaped except the colour tag, which becomes a span. The order matters:
    // escaping the finished markup would destroy the span too.
    EXPECT_THAT(line->Text(), HasSubstr("&lt;script&gt;alert(1)&lt;/script&gt; &amp; "
                                        "<span style=\"color:#ff0000\">red</span>"));
    EXPECT_THAT(line->Text(), Not(HasSubstr("<script>")));
}

// A page opening over a long log gets it as slices of whole lines, none over SliceBytes,
// in order and complete; a line logged afterwards follows as a message of its own.
TEST_F(RemoteConsoleServerTest, ALongLogReachesANewPageInBoundedSlicesOfWholeLines) {
    LogManager& logs = CMD::Instance().Logs();
    std::string expected;
    for (int i = 0; i < 4000; ++i) {
        const auto entry = logs.CreateEntry(Engine::LogType::Log, "line " + std::to_string(i) + std::string(60, '-'), false);
        // Built with the extension's own function, so the comparison is about slicing, order and
        // completeness, not about how a line is formatted.
        expected += RemoteConsoleExtension::LogEntryHtml(*entry);
    }
    LoopbackClient client(server_->WebSocketPort());
    client.Send(LoopbackClient::Upgrade(WithToken("/console/out"), "Origin: " + Origin() + "\r\n"));
    ASSERT_THAT(client.ReadHead(), StartsWith("HTTP/1.1 101 "));
    // Filled by the reader thread and read by the test's thread while both run.
    VeskTest::Inbox<std::string> messages;
    // Reading blocks, yet the slices need frames to be stepped, so the two happen on different
    // threads. The loop's "<=" matters: with every byte of the log received it reads once more,
    // for the line logged later. `expected` is not changed after the thread starts.
    std::thread reader([&] {
        std::size_t bytes = 0;
        while (bytes <= expected.size()) {  // the log so far, then one more line
            const std::optional<Frame> frame = client.ReadFrame();
            if (!frame) return;
            bytes += frame->payload.size();
            messages.Push(frame->Text());
        }
    });
    std::string joined;
    // Steps frames until the whole log has arrived, with a limit so that a lost slice ends in a
    // failed check and not in an endless loop. The text is joined anew each time from all messages
    // received so far.
    for (int frame = 0; frame < 5000 && joined.size() < expected.size(); ++frame) {
        Engine::StepFrames(1, Dt);
        joined.clear();
        for (const std::string& message : messages.Items()) joined += message;
    }
    // Logged only after the loop above, so it cannot be part of the last slice; the reader is
    // still waiting for it.
    logs.CreateEntry(Engine::LogType::Log, "after", false);
    reader.join();
    const std::vector<std::string> got = messages.Items();
    // At least two slices and the later line; fewer would mean that the log was sent in one piece.
    ASSERT_GE(got.size(), 3u);
    // Leaves out the last message, which is the later line and not a slice.
    for (std::size_t i = 0; i + 1 < got.size(); ++i) {
        EXPECT_LE(got[i].size(), RemoteConsoleExtension::OutputSocketHandler::SliceBytes) << "slice " << i;
        // A slice cut in the middle of a line would not end in the line's break.
        EXPECT_THAT(got[i], EndsWith("<br>")) << "slice " << i;
    }
    EXPECT_EQ(joined.substr(0, expected.size()), expected);
    EXPECT_THAT(got.back(), HasSubstr("after"));
    EXPECT_THAT(got.back(), Not(HasSubstr("line ")));
}

TEST_F(RemoteConsoleServerTest, APauseOnANonMobilePlatformLeavesTheServerRunning) {
    // The test says something only on such a platform, so it stops here on any other.
    ASSERT_FALSE(Engine::Application::isMobilePlatform());
    Engine::Application::NotifyPauseChanged(true);
    // Gives the server a frame in which it could react to the pause before its state is checked.
    Engine::StepFrames(1, Dt);
    EXPECT_TRUE(server_->Started());
    EXPECT_THAT(Get(WithToken("/console.css")), StartsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(RemoteConsoleServerTest, TheTokenChangesWithEveryStart) {
    const std::string first = server_->Token();
    server_->StopServer();
    // A stopped server has no token, so the old one cannot be read and used any further.
    EXPECT_EQ(server_->Token(), "");
    ASSERT_TRUE(server_->StartServer());
    EXPECT_EQ(server_->Token().size(), 32u);
    EXPECT_NE(server_->Token(), first);
}

// Clients that open a connection and send part of a request hold no thread: with 200 of
// them on each port, a page request and a socket upgrade are still answered at once.
TEST_F(RemoteConsoleServerTest, TwoHundredSlowClientsOnEachPortLeaveOtherRequestsAnswered) {
    // Keeps all 400 connections, 200 on each port, open until the test ends.
    std::vector<std::unique_ptr<LoopbackClient>> slow;
    for (int i = 0; i < 200; ++i) {
        for (const std::uint32_t port : {server_->Port(), server_->WebSocketPort()}) {
            slow.push_back(std::make_unique<LoopbackClient>(port));
            // Stops in the middle of the request line, so the server can neither answer nor reject
            // it yet.
            slow.back()->Send("GET /index.html?tok");
        }
    }
    LoopbackClient page(server_->Port());
    page.Send("GET " + WithToken("/index.html") + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    LoopbackClient socket(server_->WebSocketPort());
    socket.Send(LoopbackClient::Upgrade(WithToken("/console/out"), "Origin: " + Origin() + "\r\n"));
    // The second is shared by the page and the socket, and the loop ends sooner if both are done.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool pageEnded = false;
    while (std::chrono::steady_clock::now() < limit &&
           !(pageEnded && socket.Received().find("\r\n\r\n") != std::string::npos)) {
        // The page needs stepped frames to be served, so frames and polling alternate on this one
        // thread.
        Engine::StepFrames(1, Dt);
        if (!pageEnded) pageEnded = page.Poll(5);
        socket.Poll(5);
    }
    EXPECT_THAT(page.Received(), StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(socket.Received(), StartsWith("HTTP/1.1 101 "));
}

// The fixture's server with one option changed.
template <auto Option, auto Value>
class ServerWithOption : public RemoteConsoleServerTest {
protected:
    // Option is a pointer to a member of ServerOptions, so one template serves a deadline as well
    // as a connection limit. Everything else keeps its default, and SetUp then adds the file root.
    ServerOptions Options() const override {
        ServerOptions options;
        options.*Option = Value;
        return options;
    }
};

using ShortDeadlineTest = ServerWithOption<&ServerOptions::requestDeadlineMs, 300>;

// The deadline covers the whole request: bytes that keep trickling in do not extend it.
TEST_F(ShortDeadlineTest, ARequestTricklingInIsAnswered408AtItsDeadline) {
    LoopbackClient client(server_->Port());
    // Ends after one header line without the blank line that would complete the request.
    client.Send("GET " + WithToken("/index.html") + " HTTP/1.1\r\n");
    bool ended = false;
    for (int step = 0; step < 200 && !ended; ++step) {  // about four seconds of trickle
        // Adds a header about every 20 ms until an answer begins. The pauses are far shorter than
        // the 300 ms deadline, so a deadline restarted by each arrival would not run out while the
        // headers keep coming.
        if (client.Received().empty()) {
            try {
                client.Send("X-Slow: 1\r\n");
            } catch (const std::exception&) {
                // the server has closed
            }
        }
        // Leaves the loop early once the connection has ended; otherwise 200 steps are the limit.
        ended = client.Poll(20);
        Engine::StepFrames(1, Dt);
    }
    EXPECT_THAT(client.Received(), StartsWith("HTTP/1.1 408 Request Timeout\r\n"));
}

using SmallCapTest = ServerWithOption<&ServerOptions::maxConnections, std::size_t{3}>;

TEST_F(SmallCapTest, AConnectionOverTheCapIsAnswered503AndThePlaceReturnsWhenOneCloses) {
    std::vector<std::unique_ptr<LoopbackClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<LoopbackClient>(server_->Port()));
        // The request stays unfinished, so each of the three connections keeps its place.
        held.back()->Send("GET /");
    }
    LoopbackClient over(server_->Port());
    // The fourth connection is turned away before it has sent anything, so the answer depends on
    // neither token nor host.
    EXPECT_EQ(over.ReadToEnd(), "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n\r\n");
    {
        // The socket port counts its own connections.
        LoopbackClient socket(server_->WebSocketPort());
        // Succeeds while the page port is full, which a count shared by both ports would not
        // allow.
        socket.Send(LoopbackClient::Upgrade(WithToken("/console/out"), "Origin: " + Origin() + "\r\n"));
        EXPECT_THAT(socket.ReadHead(), StartsWith("HTTP/1.1 101 "));
    }
    // Destroying the client closes its connection and so frees one of the three places.
    held.pop_back();
    std::string answer;
    for (int attempt = 0; attempt < 500; ++attempt) {  // until the server has seen the close
        answer = Get(WithToken("/console.css"));
        // Tries again only after a 503, matched at the start of the answer; any other answer ends
        // the loop and is judged below.
        if (answer.rfind("HTTP/1.1 503 ", 0) != 0) break;
    }
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
}

// Holds ports the way another program would.
class PortHolder {
public:
    // Takes `count` ports in a row, beginning with `first`. If one cannot be had, the exception
    // leaves the constructor and the listeners already made are destroyed with the vector, so a
    // failed attempt holds nothing.
    explicit PortHolder(std::uint32_t first, std::uint32_t count = 1) {
        for (std::uint32_t i = 0; i < count; ++i) {
            listeners_.push_back(std::make_unique<TcpListener>(nullptr, 100));
            listeners_.back()->Start("127.0.0.1", first + i);
        }
    }

private:
    // The ports stay taken for as long as the holder lives.
    std::vector<std::unique_ptr<TcpListener>> listeners_;
};

// Prepares the console but no server, since each test chooses its own ports and decides what
// already occupies them.
class ServerPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        VeskTest::BeginConsoleTest();
        hub_ = StaticBehaviourUtil::StaticBehaviour::GetInstance();
    }
    void TearDown() override {
        // The fixture's own reference goes first, before the shared instance is reset.
        hub_.reset();
        StaticBehaviourUtil::StaticBehaviour::ResetForTests();
        Engine::Reset();
    }
    std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> hub_;
};

// The first port from `from` whose next port is free too (other programs on the machine
// may hold a port of the default range, or have a connection on it).
std::uint32_t FreePair(std::uint32_t from) {
    // If 55056 is taken, both 55055 and 55056 fail, the first because of its neighbour, and the
    // search goes on at 55057.
    for (std::uint32_t port = from;; ++port) {
        try {
            // Both ports are released on return, so the caller can occupy the first and expect the
            // server to find the second.
            const PortHolder probe(port, 2);
            return port;
        } catch (const std::exception&) {
        }
    }
}

TEST_F(ServerPortTest, ATakenPortMovesToTheNextAndThePageNamesIt) {
    const std::uint32_t httpPort = FreePair(55055);  // 55055 where it is free
    // Takes just the port the server is about to ask for; the next one was found free, so the
    // server should move by exactly one.
    const PortHolder holder(httpPort);
    const std::uint32_t socketPort = FreePair(55155);
    const PortHolder socketHolder(socketPort);
    // With true as the last argument, as here, the server goes on to the next port when one is
    // taken.
    Server server(httpPort, socketPort, hub_, true);
    RemoteConsoleExtension extension(server, hub_);
    ASSERT_TRUE(server.StartServer());
    EXPECT_EQ(server.Port(), httpPort + 1);
    EXPECT_EQ(server.WebSocketPort(), socketPort + 1);
    LoopbackClient client(server.Port());
    client.Send("GET /?token=" + server.Token() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    for (int frame = 0; frame < 500 && !client.Poll(10); ++frame) Engine::StepFrames(1, Dt);
    // The socket port has moved as well, so a page naming the requested port would send the
    // browser to the other listener.
    EXPECT_THAT(client.Received(), HasSubstr("var socketPort = " + std::to_string(socketPort + 1) + ";"));
}

TEST_F(ServerPortTest, TheClimbStopsAfterTwentyPortsWithAClearError) {
    std::uint32_t first = 55200;
    for (;; ++first) {
        try {
            // Looks for a run one port longer than the server may try.
            const PortHolder probe(first, Server::MaxPortAttempts + 1);
            break;
        } catch (const std::exception&) {
        }
    }
    // Holds all of that run but its last port. A free port thus lies directly behind the held
    // ones, and the failed start shows that the server stopped at its limit and not for lack of a
    // port.
    const PortHolder holder(first, Server::MaxPortAttempts);
    Server server(first, 0, hub_, true);
    EXPECT_FALSE(server.StartServer());
    EXPECT_FALSE(server.Started());
}

TEST_F(ServerPortTest, AWebSocketStartFailureLeavesNoHttpListenerRunning) {
    // The first port of the pair is occupied for the socket; the second stays free, so the HTTP
    // side has no reason of its own to fail.
    const std::uint32_t port = FreePair(55300);
    const PortHolder socketHolder(port);
    // With false as the last argument the server does not move to another port, so the taken
    // socket port makes the start fail.
    Server server(port + 1, port, hub_, false);
    EXPECT_FALSE(server.StartServer());
    // Connecting throws when nobody listens, so this shows that the HTTP port was given up again.
    EXPECT_THROW(LoopbackClient client(port + 1), std::runtime_error);
}


TEST_F(RemoteConsoleServerTest, AHeadRequestOnThePagePortAnswersTheHeadersWithoutTheBody) {
    const std::string page = Get(WithToken("/index.html"));
    const std::string head = Exchange("HEAD " + WithToken("/index.html") + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_THAT(head, StartsWith("HTTP/1.1 200 OK\r\n"));
    // The length is that of the body a GET returns, although no body follows.
    EXPECT_THAT(head, HasSubstr("Content-Length: " + std::to_string(Body(page).size()) + "\r\n"));
    EXPECT_THAT(head, EndsWith("\r\n\r\n")) << "no body";
}

TEST_F(RemoteConsoleServerTest, AButtonRoutinesLastPlainValueGoesToTheLogAfterTheAnswer) {
    Countdown countdown;
    CMD::Instance().AddCommandsFromObject(&countdown);
    const LogLines log;
    // The '<' shows that the value reaches the log as it is, without being escaped for a page.
    Countdown::last = "done <3";
    // Index 0 is Run and index 1 is Wait. The answer is the same single space each time, because
    // it does not wait for the routine's value.
    EXPECT_EQ(Body(Get(WithToken("/console/runCommandButton?index=0"))), " ");
    EXPECT_EQ(Body(Get(WithToken("/console/runCommandButton?index=1"))), " ");
    // By now the frames stepped for the Wait request have let the first routine resume, so it has
    // read the earlier text.
    Countdown::last = "";
    EXPECT_EQ(Body(Get(WithToken("/console/runCommandButton?index=0"))), " ");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "done <3"), 1)
        << "logged once: a wait instruction and a routine without a value log nothing";
}

// The device-query routes answer JSON on any path that contains them.
class HarnixTest : public RemoteConsoleServerTest {
protected:
    // Adds the device-query routes to the server that the base fixture has already started.
    void SetUp() override {
        RemoteConsoleServerTest::SetUp();
        harnix_ = std::make_unique<HarnixConsoleExtension>(*server_, hub_);
    }
    // The extension refers to the server and goes before it. The reachability is static state of
    // the application, so it is set back for the tests that follow.
    void TearDown() override {
        harnix_.reset();
        Engine::Application::SetInternetReachabilityForTests(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        RemoteConsoleServerTest::TearDown();
    }
    // A wrong content type is reported but does not stop the test, so the caller still gets the
    // body to compare.
    std::string Json(const std::string& target) {
        const std::string answer = Get(WithToken(target));
        EXPECT_THAT(answer, HasSubstr("Content-Type: application/json\r\n"));
        return Body(answer);
    }
    std::unique_ptr<HarnixConsoleExtension> harnix_;
};

TEST_F(HarnixTest, ReachabilityAnswersTheFalseFormWithoutNetworkAndTrueWithIt) {
    Engine::Application::SetInternetReachabilityForTests(Engine::NetworkReachability::NotReachable);
    // Compared as exact text: this short form has a space after the colon, while the answers that
    // carry data have none.
    EXPECT_EQ(Json("/harnix/network/is-internet-reachable"), "{\"success\": false}");
    Engine::Application::SetInternetReachabilityForTests(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Json("/api/harnix/network/is-internet-reachable"), "{\"success\": true}");
}

TEST_F(HarnixTest, IdentifyFillsTheApplicationsNameAndVersionBesideTheRecordsDefaults) {
    // The expected text fixes the order of the fields as well as their values.
    EXPECT_EQ(Json("/harnix/app/identify"),
              "{\"success\":true,\"data\":{\"game_name\":\"" + Engine::Application::identifier() +
                  "\",\"game_version\":\"" + Engine::Application::version() +
                  "\",\"commit_hash\":\"COMMIT_HASH\",\"build_name\":\"BUILD_NAME\",\"build_id\":\"BUILD_ID\"}}");
}

TEST_F(HarnixTest, RecordsAndDeviceFactsAreTheDataOfASuccess) {
    EXPECT_EQ(Json("/harnix/system/torvel-attributes"),
              "{\"success\":true,\"data\":{\"install_id\":\"sample-project-install-id\"}}");
    EXPECT_EQ(Json("/harnix/app/state"), "{\"success\":true,\"data\":{\"build_variation\":\"dev\"}}");
    // The test queries the device facts a second time for comparison, so two calls have to give
    // the same text.
    EXPECT_EQ(Json("/harnix/system/device-info"),
              "{\"success\":true,\"data\":" + CMDDefaultCommands::DeviceInfo().ToJson() + "}");
}

TEST_F(HarnixTest, SpeedSetChangesTheTimeScaleAndAMalformedSpeedFails) {
    EXPECT_EQ(Json("/harnix/app/speed/set?speed=0.5"), "{\"success\": true}");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
    // A speed that is not a number and a missing one fail alike.
    EXPECT_THAT(Get(WithToken("/harnix/app/speed/set?speed=fast")), StartsWith("HTTP/1.1 500 Fatal error\r\n"));
    EXPECT_THAT(Get(WithToken("/harnix/app/speed/set")), StartsWith("HTTP/1.1 500 Fatal error\r\n"));
    // Still the value set by the first request, so the failed ones changed nothing.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
}

// A served folder reached by URL: files are fetched on the main thread.
class WebFolderTest : public RemoteConsoleServerTest {
protected:
    void SetUp() override {
        RemoteConsoleServerTest::SetUp();
        server_.reset();
        // Starts from plain defaults and does not ask Options().
        ServerOptions options;
        options.fileRoot = "file://" + (root_ / "files").string();
        server_ = std::make_unique<Server>(0, 0, hub_, true, options);
        ASSERT_TRUE(server_->StartServer());
    }
};

TEST_F(WebFolderTest, AFetchedFileIsAnAttachmentAndAMissingOrClimbingPathIs404) {
    const std::string answer = Get(WithToken("/download/logs/run.log"));
    ASSERT_THAT(answer, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-disposition: attachment; filename=\"run.log\"\r\n"));
    EXPECT_THAT(answer, HasSubstr("Content-Type: application/octet-stream\r\n"));
    EXPECT_EQ(Body(answer), "hello log");
    // A file that cannot be found is told apart from a fetch that fails, which gives 500 in the
    // next test.
    EXPECT_THAT(Get(WithToken("/download/logs/gone.log")), StartsWith("HTTP/1.1 404 Not Found\r\n"));
    // Refused although outside.txt exists on disk just above the served folder.
    EXPECT_THAT(Get(WithToken("/download/../outside.txt")), StartsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_THAT(Get(WithToken("/download/%2e%2e/outside.txt")), StartsWith("HTTP/1.1 404 Not Found\r\n"));
}

TEST_F(WebFolderTest, AFetchFailureAnswers500WithAFixedReasonAndTheTextInTheLogOnly) {
    server_.reset();
    ServerOptions options;
    options.fileRoot = "jar:file:///app.apk!/assets";
    // Stands in for the real fetch and fails every time. The error text includes the URL, so the
    // log also shows which address was asked for.
    options.webFetcher = [](const std::string& url) { return FetchResult{{}, "Broken archive at " + url}; };
    server_ = std::make_unique<Server>(0, 0, hub_, true, options);
    ASSERT_TRUE(server_->StartServer());
    // Has to exist before the request, since it records only what is logged during its lifetime.
    const LogLines log;
    const std::string answer = Get(WithToken("/download/a.txt"));
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 500 Fatal error\r\n"));
    EXPECT_THAT(answer, Not(HasSubstr("Broken archive")));
    // The address is the root, a slash and the name from the request: "a.txt" is fetched as
    // ".../assets/a.txt".
    EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("Broken archive at jar:file:///app.apk!/assets/a.txt")));
}

}  // namespace
}  // namespace Vesk::VeskConsole
