/*
 * Checks how VeskHttpHeaders hands its headers to a callback, one key and value at a time, and how
 * the list changes through SetHeader. The fixture owns a device module and a headers module built
 * on it; Read collects one full pass into a vector of pairs. One test calls the static native
 * callback directly, with a handler's address as user data, to reach cases that the ordinary
 * headers do not produce.
 */
#include <gmock/gmock.h>

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp>
#include <Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp>

#include <utility>

namespace {

using Vesk::RUVO::VeskHttpHeaders::API::HandlerPtr;
using Vesk::RUVO::VeskHttpHeaders::API::VeskHttpHeaders;
using Pair = std::pair<std::optional<std::string>, std::optional<std::string>>;

class VeskHttpHeadersTest : public ::testing::Test {
protected:
    // The headers module was built with a pointer to the device module, so it is disposed first.
    void TearDown() override {
        headers.Dispose();
        device.Dispose();
    }
    // The callback writes into a local vector by reference. That works because the calls happen
    // before GetHeaders returns, and the handler is disposed before the vector goes out of reach.
    std::vector<Pair> Read() {
        std::vector<Pair> pairs;
        HandlerPtr handler;
        EXPECT_TRUE(headers.GetHeaders(
            [&](const std::optional<std::string>& key, const std::optional<std::string>& value) { pairs.emplace_back(key, value); },
            handler));
        handler->Dispose();
        return pairs;
    }

    // Members are initialised in declaration order, so the device has to stand before the headers,
    // whose initialiser takes its address.
    Vesk::RUVO::DeviceInfo::API::DeviceInfo device{nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   Vesk::RUVO::DeviceInfo::Data::DeviceSubplatform::RUVO_DEVICE_INFO_SUBPLATFORM_STANDARD};
    VeskHttpHeaders headers{nullptr, &device, 42, "1.2.3"};
};

TEST_F(VeskHttpHeadersTest, EveryHeaderReachesTheCallbackInOrderBeforeGetHeadersReturns) {
    const auto pairs = Read();
    // An assertion and not an expectation: a shorter list must stop the test before the indexing
    // below reads past its end.
    ASSERT_GE(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], Pair("X-Vesk-App-Id", "42"));
    EXPECT_EQ(pairs[1], Pair("X-Vesk-App-Version", "1.2.3"));
    EXPECT_EQ(pairs[2], Pair("X-Vesk-Os-Name", "Linux"));
}

TEST_F(VeskHttpHeadersTest, SetHeaderReplacesOrAppendsAndRefusesAnEmptyKey) {
    // An existing key keeps its place, so the new value is found at index 1, while an unknown key
    // goes to the end. The two refused calls, with an empty and with an absent key, must leave
    // "X-Extra" last.
    EXPECT_TRUE(headers.SetHeader(std::string("X-Vesk-App-Version"), std::string("2.0")));
    EXPECT_TRUE(headers.SetHeader(std::string("X-Extra"), std::string("e")));
    EXPECT_FALSE(headers.SetHeader(std::string(""), std::string("v")));
    EXPECT_FALSE(headers.SetHeader(std::nullopt, std::string("v")));
    const auto pairs = Read();
    EXPECT_EQ(pairs[1], Pair("X-Vesk-App-Version", "2.0"));
    EXPECT_EQ(pairs.back(), Pair("X-Extra", "e"));
}

TEST_F(VeskHttpHeadersTest, NullTextsArriveAsNullAndADisposedHandlerHearsNothing) {
    std::vector<Pair> pairs;
    HandlerPtr handler;
    headers.GetHeaders(
        [&](const std::optional<std::string>& key, const std::optional<std::string>& value) { pairs.emplace_back(key, value); },
        handler);
    // Drops the ordinary headers, so that only the direct calls below are counted.
    pairs.clear();
    // The address serves as the user data by which the static callback finds its handler. It is
    // read before Dispose, and the late call then passes the same value and must add nothing to
    // the two pairs.
    void* const userData = reinterpret_cast<void*>(handler->Address());
    VeskHttpHeaders::RuvoVeskHttpHeadersApiGetHeadersCallback(nullptr, "v", userData);
    VeskHttpHeaders::RuvoVeskHttpHeadersApiGetHeadersCallback("k", nullptr, userData);
    EXPECT_EQ(pairs, (std::vector<Pair>{Pair(std::nullopt, "v"), Pair("k", std::nullopt)}));
    handler->Dispose();
    VeskHttpHeaders::RuvoVeskHttpHeadersApiGetHeadersCallback("late", "x", userData);
    EXPECT_EQ(pairs.size(), 2u);
}

TEST(VeskHttpHeadersInstance, NoInstanceThrowsTheModuleText) {
    // Uses no fixture, because the fixture would already have built a headers module before the
    // test body could ask for a failure.
    TestSupport::StandinLibrary library("libruvo-vesk-http-headers");
    library.Get<void (*)()>("ruvo_vesk_http_headers_standin_fail_next_instantiate")();
    try {
        VeskHttpHeaders failing(nullptr, nullptr, 1, "v");
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate VeskHttpHeaders Module.");
    }
}

}  // namespace
