/*
 * Compares the exact JSON text of tracking events, which catches what parsing would hide, such as
 * 440.0 against 440, the order of keys or the form of an escape. The first tests feed single
 * values or short lists to EventJsonWriter and read back the string it fills. The next ones call
 * the builders of the three catalogues and compare the whole event, or search it for a fragment
 * when one part matters. The last test checks the lookups between item types and categories. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ClientPerformanceMetrics/ClientPerformanceMetrics.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"
#include "Vesk/ItemDelivererClient/ItemDelivererClient.hpp"
#include "Vesk/QuorrelClient/QuorrelClient.hpp"

using Vesk::Tracking::EventJsonWriter;

namespace {

// The buffer starts empty, so the result is the writer's output for this one value.
std::string Double(double value) {
    std::string text;
    EventJsonWriter::WriteDouble(value, text);
    return text;
}

// The result includes the surrounding quotes that the writer adds, so an empty input gives two
// quote characters.
std::string Escaped(std::string_view utf8) {
    std::string text;
    EventJsonWriter::WriteEscapedString(utf8, text);
    return text;
}

// Counts the occurrences of a piece of text.
int Count(const std::string& text, std::string_view piece) {
    // Counts without overlap, because each search resumes behind the previous match: "aa" occurs
    // twice in "aaaa". The piece must not be empty, or the position would not advance.
    int n = 0;
    for (auto pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + piece.size())) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(EventJson, DoublesInTheGeneralFormat) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {440.0, "440.0"},
        {2.5, "2.5"},
        {-3.0, "-3.0"},
        {1e14, "100000000000000.0"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-0.0, "0.0"},
        {0.0, "0.0"},
        {static_cast<double>(409.432f), "409.432006835938"},
        {static_cast<double>(0.1f), "0.100000001490116"},
    };
    for (const auto& c : cases) {
        // The expected text is added to the message so that a failure names its row.
        EXPECT_EQ(Double(c.value), c.text) << c.text;
    }
}

// JSON has no notation for NaN or infinity, so writing either by name would make the whole event
// unparsable.
TEST(EventJson, NonFiniteDoublesKeepTheTextValidJson) {
    EXPECT_EQ(Double(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(Double(std::numeric_limits<double>::infinity()), "null");
}

// The UTF-8 input is decoded and escaped per UTF-16 unit. U+1F600 lies 0xF600 above 0x10000; its
// upper ten bits 0x3D give D83D and its lower ten bits 0x200 give DE00. Control characters with a
// short JSON escape use it, and others such as 0x0B get four upper-case hex digits.
TEST(EventJson, TextsEscapedByUtf16Unit) {
    const struct {
        const char* utf8;
        // Written as raw literals, so each backslash seen in the rows is a character of the
        // expected output.
        const char* json;
    } cases[] = {
        {"a\tb", R"("a\tb")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"\x0B", R"("\u000B")"},
        {"\xC3\xA9", R"("\u00E9")"},                // é
        {"a/b", R"("a/b")"},                        // the slash stays
        {"\x7F", R"("\u007F")"},                    // DEL is outside printable ASCII
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // outside the basic plane: one escape per surrogate
        {"\b\f\n\r", R"("\b\f\n\r")"},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escaped(c.utf8), c.json) << c.json;
    }
}

TEST(EventJson, IntToHexTakesTheLow16Bits) {
    // Holds exactly four digits and no terminator, which is why the strings below are built with
    // an explicit length.
    char hex[4];
    // The leading 1 lies above the low 16 bits and is dropped, leaving ABCD.
    EventJsonWriter::IntToHex(0x1ABCD, hex);
    EXPECT_EQ(std::string(hex, 4), "ABCD");
    // Small values are padded with zeros: 11 is B and becomes 000B.
    EventJsonWriter::IntToHex(11, hex);
    EXPECT_EQ(std::string(hex, 4), "000B");
}

TEST(EventJson, ValueKindsFollowTheArgumentType) {
    std::string text;
    // The C++ type picks the JSON form: the 16-bit integer comes out as the quoted text "12",
    // while the 32-bit and 64-bit ones stay bare numbers. 1 << 40 does not fit in 32 bits, so it
    // would expose a narrowing. A default EventValue and an empty optional both give null.
    EventJsonWriter::WriteArrayToJson({Vesk::Tracking::EventValue(), std::int32_t{-7}, std::int64_t{1} << 40,
                                       true, false, std::int16_t{12}, std::optional<std::string>{}},
                                      text);
    EXPECT_EQ(text, R"([null,-7,1099511627776,true,false,"12",null])");

    // Empties the buffer so that the next check sees just what the second call writes.
    text.clear();
    EventJsonWriter::WriteArrayToJson({}, text);
    EXPECT_EQ(text, "[]");
}

TEST(QuorrelClient, AutoCompletingGameStart2) {
    // Six arguments become eight places: 0 and "" stand first, and "fill" names them in the same
    // positions. The full comparison also fixes the key order ver, id, category, params, fill.
    EXPECT_EQ(Vesk::QuorrelClient::AutoCompletingBuilder::QuorrelGameStart2(1700000000, 12, 5, 42, 7, ""),
              R"({"ver":2,"id":2300006,"category":["Gameplay"],"params":[0,"",1700000000,12,5,42,7,""],)"
              R"("fill":["coreUserId","installId",null,null,null,null,null,null]})");
}

TEST(QuorrelClient, GuiInteractionIsTheOnlyDeviceEvent) {
    using B = Vesk::QuorrelClient::AutoCompletingBuilder;
    // The fragment contains the key as well as the value, so an argument text could not match it
    // by chance.
    EXPECT_NE(B::QuorrelAppGuiInteraction(1, "g", "e", "f", "d").find(R"("category":["Device"])"),
              std::string::npos);
    EXPECT_NE(B::QuorrelAppGuiShown(1, "g", "s", "f", "d").find(R"("category":["Gameplay"])"),
              std::string::npos);
}

TEST(QuorrelClient, FirstVersionEventsFillOnlyTheUserId) {
    // Five arguments give six places. This event has no place for an install id, so the first
    // argument follows directly after the user id.
    const std::string text = Vesk::QuorrelClient::AutoCompletingBuilder::QuorrelGameStart(3, 4, 5, 6, "x");
    EXPECT_EQ(text, R"({"ver":2,"id":2300005,"category":["Gameplay"],"params":[0,3,4,5,6,"x"],)"
                    R"("fill":["coreUserId",null,null,null,null,null]})");
}

TEST(QuorrelClient, NullTextsAreWrittenAsNullAndFullBuilderFillsNothing) {
    // A missing text and an empty text stay distinct, as null and "". The user id 9 is written as
    // passed, and "fill" is nine nulls because the caller supplied everything.
    const std::string text =
        Vesk::QuorrelClient::Builder::QuorrelFunnel(9, std::nullopt, 1, "", std::nullopt, 2, 3, 4, "");
    EXPECT_EQ(text, R"({"ver":2,"id":2300003,"category":["Gameplay"],"params":[9,null,1,"",null,2,3,4,""],)"
                    R"("fill":[null,null,null,null,null,null,null,null,null]})");
}

TEST(QuorrelClient, CustomEventWithFifteenNullArguments) {
    const auto n = std::nullopt;
    // Four given values and fifteen empty ones make 19 arguments, which with the two placeholders
    // fill 21 places.
    const std::string text = Vesk::QuorrelClient::AutoCompletingBuilder::QuorrelCustomEvent(
        5, "name", "trigger", "1", n, n, n, n, n, n, n, n, n, n, n, n, n, n, n);
    EXPECT_NE(
        text.find(R"("params":[0,"",5,"name","trigger","1",null,null,null,null,null,null,null,null,null,)"
                  R"(null,null,null,null,null,null])"),
        std::string::npos);
    // The 21 places less two names leave 19 nulls in "fill", for 34 in total. Counting works
    // because no other text in the event contains the word.
    EXPECT_EQ(Count(text, "null"), 15 + 19);  // the arguments, and fill after its two names
}

TEST(ItemDelivererClient, TransactionWithNullTexts) {
    const auto n = std::nullopt;
    // The numbers between the runs of empty texts show that a null keeps its place and does not
    // shift what follows.
    const std::string text = Vesk::ItemDelivererClient::Builder::AppItemTransaction6(
        1, 2, 112002, n, 1, 5, 0, 0, 0, n, n, n, n, 77, 1, 2, n, n, n, n, n, n, n, 9);
    EXPECT_EQ(
        text,
        R"({"ver":2,"id":10030007,"category":["Economy"],)"
        R"("params":[1,2,112002,null,1,5,0,0,0,null,null,null,null,77,1,2,null,null,null,null,null,null,null,9],)"
        R"("fill":[null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,)"
        R"(null,null,null,null,null,null]})");
}

TEST(ItemDelivererClient, ErrorMessageKindDiffersBetweenFailedTransactions) {
    using B = Vesk::ItemDelivererClient::Builder;
    // Both calls pass the same values except in the 22nd place: the first event takes a text there
    // and the second a number.
    const std::string asText = B::AppFailedItemTransaction1(0, 0, 0, "", 0, 0, 0, 0, 0, "", "", "", "", 0, 0,
                                                            0, "", "", "", "", "b", "oops", "c", "s", 0);
    const std::string asNumber = B::AppFailedItemTransaction2(0, 0, 0, "", 0, 0, 0, 0, 0, "", "", "", "", 0,
                                                              0, 0, "", "", "", "", "b", 404, "c", "s", 0);
    // The closing bracket ties the fragment to the end of "params"; the quotes around oops, and
    // their absence around 404, are what is tested.
    EXPECT_NE(asText.find(R"("b","oops","c","s",0])"), std::string::npos);
    EXPECT_NE(asNumber.find(R"("b",404,"c","s",0])"), std::string::npos);
}

// Six arguments become seven places, with 0 standing in for the user id alone.
TEST(ItemDelivererClient, AutoCompletingHealthMonitor) {
    EXPECT_EQ(
        Vesk::ItemDelivererClient::AutoCompletingBuilder::AppItemDelivererHealthMonitor(1, 2, 3, 4, 5, 6),
        R"({"ver":2,"id":10030012,"category":["Economy"],"params":[0,1,2,3,4,5,6],)"
        R"("fill":["coreUserId",null,null,null,null,null,null]})");
}

TEST(ClientPerformanceMetrics, NoCategoryAndWidenedFloat) {
    using B = ClientPerformanceMetrics::AutoCompletingBuilder;
    // With no category, "params" follows the id directly. The float 0.1f is widened before it is
    // written, so its rounding error shows as 0.100000001490116 instead of 0.1.
    EXPECT_EQ(B::PerformanceMetricSingleValue2(1700000000, 0, 1, 0.1f, ""),
              R"({"ver":2,"id":354403,"params":[0,"",1700000000,0,1,0.100000001490116,""],)"
              R"("fill":["coreUserId","installId",null,null,null,null,null]})");
    EXPECT_EQ(
        B::PerformanceMetricDeviceInfoGraphicsTierSingleValue("a", "b", ""),
        R"({"ver":2,"id":354408,"params":[0,"","a","b",""],"fill":["coreUserId","installId",null,null,null]})");
}

TEST(ClientPerformanceMetrics, DeviceInfoOrderAndLength) {
    // The arguments all differ from one another, so two swapped places would change the text.
    const std::string text = ClientPerformanceMetrics::AutoCompletingBuilder::PerformanceMetricDeviceInfo(
        1080, 1920, 440.0f, "Linux", "x86", 3000, 8, 16000, "model", "Desktop", 2048, "gpu", "GLES 3.2", 50,
        true, "");
    EXPECT_NE(
        text.find(
            R"([0,"",1080,1920,440.0,"Linux","x86",3000,8,16000,"model","Desktop",2048,"gpu","GLES 3.2",50,true,""])"),
        std::string::npos);
    // Eighteen places less the two filled ones leave 16 nulls, and "params" adds none.
    EXPECT_EQ(Count(text, "null"), 16);
}

TEST(QuorrelItems, CategoriesAndItemTypes) {
    using namespace Vesk::Constants;
    EXPECT_EQ(QuorrelItemTypeItemCategory::ForType(QuorrelItemType::QuorrelCurrency),
              QuorrelItemCategory::quorrelCurrency);
    EXPECT_EQ(QuorrelTypeExtension::ItemTypes(QuorrelItemCategory::quorrelLives),
              std::vector<QuorrelItemType>{QuorrelItemType::QuorrelOneLife});
    // The category none is a valid argument that maps to an empty list, unlike the unknown item
    // type below, which throws.
    EXPECT_TRUE(QuorrelItemTypeItemCategory::ForCategory(QuorrelItemCategory::none).empty());
    // The cast produces a type without an entry in the mapping; the lookup has to throw rather
    // than return a default category.
    EXPECT_THROW(QuorrelItemTypeItemCategory::ForType(static_cast<QuorrelItemType>(5)), std::out_of_range);
}
