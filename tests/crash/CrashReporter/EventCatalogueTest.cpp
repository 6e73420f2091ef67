// Every builder of the three tracking-event catalogues, read back as JSON: its id, its
// category, and "params" and "fill" of the event's length, with the auto-completing
// builders naming the values they leave to the tracking module.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientPerformanceMetrics/ClientPerformanceMetrics.hpp"
#include "Vesk/ItemDelivererClient/ItemDelivererClient.hpp"
#include "Vesk/QuorrelClient/QuorrelClient.hpp"

namespace {

namespace Q = Vesk::QuorrelClient;
namespace I = Vesk::ItemDelivererClient;
namespace P = ClientPerformanceMetrics;

// What the auto-completing builder fills in: nothing (a full builder), the user id, or
// the user id and the install id.
enum class Fill { None, User, UserAndInstall };

// One row of the table: a deferred builder call and what its JSON must hold. The members are
// filled in declaration order by the brace lists in AllBuilders, so a new member has to be added
// at the end or to each row.
struct CatalogueCase {
    const char* name;
    // Runs inside the test rather than while the table is built, so an exception from a builder
    // fails its own case.
    std::function<std::string()> build;
    int id;
    // Counts the places in "params", including those the auto-completing builder supplies itself:
    // AutoQuorrelFunnel passes seven arguments and expects 9.
    std::size_t length;
    std::optional<std::string> category;  // none: the event has no "category"
    Fill fill;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CatalogueCase. Without it a failure would show the row as raw bytes.
void PrintTo(const CatalogueCase& c, std::ostream* out) { *out << c.name; }

// Filler for the text arguments; its content is not compared. At namespace scope the lambdas below
// can use it without capturing anything.
const std::string t = "t";
const std::optional<std::string> gameplay = "Gameplay";
const std::optional<std::string> economy = "Economy";
// An empty optional sends the test to its "no category" branch. An empty string would instead make
// it expect a list holding "".
const std::optional<std::string> noCategory;

// The arguments are filler whose count matters. An auto-completing row repeats the arguments of
// its full row without the leading 1, or without the leading 1 and t, and keeps the same id,
// length and category. When a builder gains a parameter, both of its rows need the extra argument
// and the new length.
std::vector<CatalogueCase> AllBuilders() {
    return {
        {"QuorrelFunnel", [] { return Q::Builder::QuorrelFunnel(1, t, 2, t, t, 3, 4, 5, t); }, 2300003, 9, gameplay,
         Fill::None},
        {"QuorrelGameEnd", [] { return Q::Builder::QuorrelGameEnd(1, 2, 3, 4, 5, 6, 7, 8, t); }, 2300004, 9, gameplay,
         Fill::None},
        {"QuorrelGameStart", [] { return Q::Builder::QuorrelGameStart(1, 2, 3, 4, 5, t); }, 2300005, 6, gameplay,
         Fill::None},
        {"QuorrelGameStart2", [] { return Q::Builder::QuorrelGameStart2(1, t, 2, 3, 4, 5, 6, t); }, 2300006, 8,
         gameplay, Fill::None},
        {"QuorrelGameEnd2", [] { return Q::Builder::QuorrelGameEnd2(1, t, 2, 3, 4, 5, 6, 7, 8, t); }, 2300007, 10,
         gameplay, Fill::None},
        {"QuorrelCustomEvent",
         [] { return Q::Builder::QuorrelCustomEvent(1, t, 2, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t); },
         2300008, 21, gameplay, Fill::None},
        {"QuorrelAppGuiShown", [] { return Q::Builder::QuorrelAppGuiShown(1, t, 2, t, t, t, t); }, 2300009, 7,
         gameplay, Fill::None},
        {"QuorrelAppGuiInteraction", [] { return Q::Builder::QuorrelAppGuiInteraction(1, t, 2, t, t, t, t); },
         2300010, 7, "Device", Fill::None},
        {"AutoQuorrelFunnel", [] { return Q::AutoCompletingBuilder::QuorrelFunnel(2, t, t, 3, 4, 5, t); }, 2300003,
         9, gameplay, Fill::UserAndInstall},
        {"AutoQuorrelGameEnd", [] { return Q::AutoCompletingBuilder::QuorrelGameEnd(2, 3, 4, 5, 6, 7, 8, t); },
         2300004, 9, gameplay, Fill::User},
        {"AutoQuorrelGameStart", [] { return Q::AutoCompletingBuilder::QuorrelGameStart(2, 3, 4, 5, t); }, 2300005,
         6, gameplay, Fill::User},
        {"AutoQuorrelGameStart2", [] { return Q::AutoCompletingBuilder::QuorrelGameStart2(2, 3, 4, 5, 6, t); },
         2300006, 8, gameplay, Fill::UserAndInstall},
        {"AutoQuorrelGameEnd2", [] { return Q::AutoCompletingBuilder::QuorrelGameEnd2(2, 3, 4, 5, 6, 7, 8, t); },
         2300007, 10, gameplay, Fill::UserAndInstall},
        {"AutoQuorrelCustomEvent",
         [] {
             // Nineteen arguments here, plus the two filled places, make the expected 21.
             return Q::AutoCompletingBuilder::QuorrelCustomEvent(2, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t,
                                                                 t, t);
         },
         2300008, 21, gameplay, Fill::UserAndInstall},
        {"AutoQuorrelAppGuiShown", [] { return Q::AutoCompletingBuilder::QuorrelAppGuiShown(2, t, t, t, t); },
         2300009, 7, gameplay, Fill::UserAndInstall},
        {"AutoQuorrelAppGuiInteraction",
         [] { return Q::AutoCompletingBuilder::QuorrelAppGuiInteraction(2, t, t, t, t); }, 2300010, 7, "Device",
         Fill::UserAndInstall},

        {"AppItemTransaction6",
         [] {
             // Twenty-four arguments and no filled places, so the length equals the argument
             // count.
             return I::Builder::AppItemTransaction6(1, 2, 3, t, 4, 5, 6, 7, 8, t, t, t, t, 9, 10, 11, t, t, t, t, t,
                                                    t, t, 12);
         },
         10030007, 24, economy, Fill::None},
        {"AppFailedItemTransaction1",
         [] {
             // One text more than AppItemTransaction6, hence 25 instead of 24.
             return I::Builder::AppFailedItemTransaction1(1, 2, 3, t, 4, 5, 6, 7, 8, t, t, t, t, 9, 10, 11, t, t, t,
                                                          t, t, t, t, t, 12);
         },
         10030008, 25, economy, Fill::None},
        {"AppFailedItemTransaction2",
         [] {
             // The 22nd argument is the number 404 where AppFailedItemTransaction1 takes a text.
             // Both events have length 25, so these rows tell them apart by id and not by the kind
             // of that value.
             return I::Builder::AppFailedItemTransaction2(1, 2, 3, t, 4, 5, 6, 7, 8, t, t, t, t, 9, 10, 11, t, t, t,
                                                          t, t, 404, t, t, 12);
         },
         10030010, 25, economy, Fill::None},
        {"AppItemDelivererError", [] { return I::Builder::AppItemDelivererError(1, t, 2, t); }, 10030011, 4,
         economy, Fill::None},
        {"AppItemDelivererHealthMonitor",
         [] { return I::Builder::AppItemDelivererHealthMonitor(1, 2, 3, 4, 5, 6, 7); }, 10030012, 7, economy,
         Fill::None},
        {"AutoAppItemDelivererError", [] { return I::AutoCompletingBuilder::AppItemDelivererError(t, 2, t); },
         10030011, 4, economy, Fill::User},
        {"AutoAppItemDelivererHealthMonitor",
         [] { return I::AutoCompletingBuilder::AppItemDelivererHealthMonitor(2, 3, 4, 5, 6, 7); }, 10030012, 7,
         economy, Fill::User},

        {"PerformanceMetricSingleValue2",
         [] { return P::Builder::PerformanceMetricSingleValue2(1, t, 2, 3, 4, 0.5f, t); }, 354403, 7, noCategory,
         Fill::None},
        {"PerformanceMetricAggregated2",
         [] {
             // The five floats fill places 6 to 10, between the integers and the two closing
             // texts, for 13 in all.
             return P::Builder::PerformanceMetricAggregated2(1, t, 2, 3, 4, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 5, t, t);
         },
         354404, 13, noCategory, Fill::None},
        {"PerformanceMetricAggregatedOverTime2",
         [] { return P::Builder::PerformanceMetricAggregatedOverTime2(1, t, 2, 3, 4, 0.5f, t, t, t, t, t, t, t); },
         354405, 13, noCategory, Fill::None},
        {"PerformanceMetricSingleValue3", [] { return P::Builder::PerformanceMetricSingleValue3(1, t, 2, 3, 4, t, t); },
         354406, 7, noCategory, Fill::None},
        {"PerformanceMetricDeviceInfoMultipleValue",
         [] { return P::Builder::PerformanceMetricDeviceInfoMultipleValue(1, t, 2, t, t, t, t, t, t, t); }, 354407,
         10, noCategory, Fill::None},
        {"PerformanceMetricDeviceInfoGraphicsTierSingleValue",
         [] { return P::Builder::PerformanceMetricDeviceInfoGraphicsTierSingleValue(1, t, t, t, t); }, 354408, 5,
         noCategory, Fill::None},
        {"PerformanceMetricGraphicsTierMultipleValue",
         [] { return P::Builder::PerformanceMetricGraphicsTierMultipleValue(1, t, 2, t, t, t); }, 354409, 6,
         noCategory, Fill::None},
        {"PerformanceMetricDeviceInfo",
         [] {
             // Mixes integers, a float, texts and a bool; each takes one place, which gives 18.
             return P::Builder::PerformanceMetricDeviceInfo(1, t, 2, 3, 440.0f, t, t, 4, 5, 6, t, t, 7, t, t, 8, true,
                                                            t);
         },
         354410, 18, noCategory, Fill::None},
        {"AutoPerformanceMetricSingleValue2",
         [] { return P::AutoCompletingBuilder::PerformanceMetricSingleValue2(2, 3, 4, 0.5f, t); }, 354403, 7,
         noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricAggregated2",
         [] {
             // Eleven arguments follow the two filled places, matching the 13 of the full builder.
             return P::AutoCompletingBuilder::PerformanceMetricAggregated2(2, 3, 4, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 5,
                                                                           t, t);
         },
         354404, 13, noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricAggregatedOverTime2",
         [] {
             // Four numbers and seven texts make eleven arguments; with the two filled places that
             // is 13.
             return P::AutoCompletingBuilder::PerformanceMetricAggregatedOverTime2(2, 3, 4, 0.5f, t, t, t, t, t, t,
                                                                                   t);
         },
         354405, 13, noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricSingleValue3",
         [] { return P::AutoCompletingBuilder::PerformanceMetricSingleValue3(2, 3, 4, t, t); }, 354406, 7,
         noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricDeviceInfoMultipleValue",
         [] { return P::AutoCompletingBuilder::PerformanceMetricDeviceInfoMultipleValue(2, t, t, t, t, t, t, t); },
         354407, 10, noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricDeviceInfoGraphicsTierSingleValue",
         [] { return P::AutoCompletingBuilder::PerformanceMetricDeviceInfoGraphicsTierSingleValue(t, t, t); },
         354408, 5, noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricGraphicsTierMultipleValue",
         [] { return P::AutoCompletingBuilder::PerformanceMetricGraphicsTierMultipleValue(2, t, t, t); }, 354409, 6,
         noCategory, Fill::UserAndInstall},
        {"AutoPerformanceMetricDeviceInfo",
         [] {
             // Sixteen arguments plus the user id and the install id give 18.
             return P::AutoCompletingBuilder::PerformanceMetricDeviceInfo(2, 3, 440.0f, t, t, 4, 5, 6, t, t, 7, t, t,
                                                                          8, true, t);
         },
         354410, 18, noCategory, Fill::UserAndInstall},
    };
}

// Adds no state; it binds the parameter type and gives TEST_P and the instantiation below a common
// suite name.
class EventCatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

// Parses the event instead of comparing text, so key order and number formatting play no part
// here. Of the values in "params" it checks just the placeholders; for the rest it relies on the
// count.
TEST_P(EventCatalogueTest, IdCategoryAndLengthsOfParamsAndFill) {
    const CatalogueCase& c = GetParam();
    // Malformed text makes parse throw, which fails the case. The event is const, so keys are read
    // with at(), which throws on a missing key, where operator[] would be undefined.
    const nlohmann::json event = nlohmann::json::parse(c.build());
    EXPECT_EQ(event.at("ver"), 2);
    EXPECT_EQ(event.at("id"), c.id);
    if (c.category) {
        // The category is written as a list with one element, so a bare string would not match.
        EXPECT_EQ(event.at("category"), nlohmann::json::array({*c.category}));
    } else {
        // The key has to be absent altogether; a null or an empty list would fail.
        EXPECT_FALSE(event.contains("category"));
    }
    // These two stop the test on a mismatch, because the checks below index "params" directly and
    // an index past the end of a const array is undefined.
    ASSERT_EQ(event.at("params").size(), c.length);
    ASSERT_EQ(event.at("fill").size(), c.length);

    // Builds the expected "fill" from nulls and then names the filled places. Length 7 with
    // UserAndInstall becomes "coreUserId", "installId" and five nulls; with None it stays seven
    // nulls.
    nlohmann::json fill = nlohmann::json::array();
    for (std::size_t i = 0; i < c.length; ++i) {
        fill.push_back(nullptr);
    }
    // Holds for User and for UserAndInstall, since both fill the first place; the second kind adds
    // its own place below.
    if (c.fill != Fill::None) {
        fill[0] = "coreUserId";
        // The value filled in is written as a placeholder in its place.
        EXPECT_EQ(event.at("params")[0], 0);
    }
    // This place holds a text, so its placeholder is an empty string where the user id has 0.
    if (c.fill == Fill::UserAndInstall) {
        fill[1] = "installId";
        EXPECT_EQ(event.at("params")[1], "");
    }
    // Comparing the whole array also catches a name in a place that should have stayed null.
    EXPECT_EQ(event.at("fill"), fill);
}

// The first argument is just the prefix of the test names, while the call inside ValuesIn supplies
// the rows.
INSTANTIATE_TEST_SUITE_P(AllBuilders, EventCatalogueTest, ::testing::ValuesIn(AllBuilders()),
                         [](const ::testing::TestParamInfo<CatalogueCase>& info) {
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits or underscores. The "Auto" prefix keeps the two rows of one
                             // event from colliding.
                             return std::string(info.param.name);
                         });

}  // namespace
