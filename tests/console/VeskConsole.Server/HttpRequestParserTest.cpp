// The request parser alone, fed bytes the way a connection delivers them.
#include <gtest/gtest.h>

#include <string>

#include "Vesk/VeskConsole/Http/HttpRequestParser.hpp"

namespace Vesk::VeskConsole {
namespace {

using Status = HttpRequestParser::Status;

const std::string Post =
    "POST /console/run?command=a?b HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello";

// Whatever the split of the bytes, the request reads the same and the bytes after it
// (a WebSocket's first frame, say) are left to the caller.
TEST(HttpRequestParserTest, ARequestSplitAnywhereReadsTheSameAndLeavesWhatFollows) {
    const std::string bytes = Post + "NEXT";
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        HttpRequestParser parser;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        std::size_t used = parser.Feed(data, split);
        used += parser.Feed(data + used, bytes.size() - used);
        ASSERT_EQ(parser.State(), Status::Complete) << "split " << split;
        EXPECT_EQ(bytes.substr(used), "NEXT") << "split " << split;
        const ParsedRequest& request = parser.Request();
        EXPECT_EQ(request.Method, "POST");
        EXPECT_EQ(request.URL, "/console/run");
        EXPECT_EQ(request.QueryParameters, "command=a?b");
        EXPECT_EQ(request.Headers.at("Host"), "127.0.0.1");
        ASSERT_TRUE(request.Body.has_value());
        EXPECT_EQ(std::string(request.Body->begin(), request.Body->end()), "hello");
    }
}

TEST(HttpRequestParserTest, AStreamEndingInsideTheRequestIs408AndALengthAloneReservesNoBody) {
    HttpRequestParser parser;
    const std::string head = "POST / HTTP/1.1\r\nContent-Length: 2000000000\r\n\r\nab";
    parser.Feed(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    EXPECT_EQ(parser.State(), Status::NeedMore);
    EXPECT_FALSE(parser.InHead());
    EXPECT_LT(parser.Request().Body->capacity(), 1024u);
    parser.EndOfStream();
    EXPECT_EQ(parser.State(), Status::Failed);
    EXPECT_EQ(parser.ErrorCode(), 408);
}

}  // namespace
}  // namespace Vesk::VeskConsole
