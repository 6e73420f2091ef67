/*
 * Checks each guard clause from two sides: accepted input comes back unchanged, and rejected input
 * raises the right exception type with the exact text and parameter name. Most failing calls go
 * through Catch, which turns the exception into a plain Caught record that can be compared field
 * by field. Tables of cases cover inputs where neighbouring clauses disagree, such as blank text,
 * negative zero and NaN. Several tests fix how an empty custom message is treated, since that
 * differs between clauses.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Vesk/Shared/Common/Guards/Guard.hpp"

using namespace Vesk::Shared::Common;

namespace {

// What an expected exception of type E said, and its parameter name when it has one.
struct Caught {
    std::string what;
    std::string param;
    // Set when the exception is an out-of-range error at run time, even if it was caught as the
    // more general ArgumentException.
    bool outOfRange = false;
};

// Exceptions derived from E are caught as well, so a match alone does not prove the exact type.
// Unrelated exceptions pass through and fail the test.
template <typename E, typename F>
Caught Catch(F&& f) {
    try {
        f();
    } catch (const E& e) {
        Caught caught{e.what(), {}, false};
        // Decided at compile time, so E needs ParamName() only if it is an argument exception. For
        // other types param stays empty.
        if constexpr (std::is_base_of_v<Runtime::ArgumentException, E>) {
            caught.param = e.ParamName();
            // Going through the base pointer lets one downcast compile for every argument
            // exception type and examine the object's real type.
            const Runtime::ArgumentException* base = &e;
            caught.outOfRange = dynamic_cast<const Runtime::ArgumentOutOfRangeException*>(base);
        }
        return caught;
    }
    ADD_FAILURE() << "expected an exception";
    // An empty record lets the caller's remaining checks run after the failure has been noted.
    return {};
}

struct Point {
    int x = 0;
    int y = 0;
    // Compares both members, which EXPECT_EQ needs for a Point.
    bool operator==(const Point&) const = default;
};

}  // namespace

TEST(Guard, EntriesAreEmptyAndInterchangeable) {
    // The entry types hold no data, so a clause cannot depend on which instance it was called
    // through.
    static_assert(std::is_empty_v<IGuardAgainstClause> && std::is_empty_v<IThrowGuardClause>);
    EXPECT_EQ(&Guard::Against, &Guard::Against);
    // A clause called on a fresh entry works like one called through Guard or Throw.
    EXPECT_EQ(ThrowWhenArgumentIsNull::Null(IGuardClause{}, 5, "n"), 5);
    EXPECT_EQ(Throw::When.Negative(3, "n"), 3);
}

TEST(Guard, NullPassesValuesAndRejectsNone) {
    int value = 4;
    EXPECT_EQ(Guard::Against.Null(&value, "value"), &value);
    EXPECT_EQ(Guard::Against.Null(0, "plain"), 0);  // a plain value never fails
    auto shared = std::make_shared<int>(1);
    EXPECT_EQ(Guard::Against.Null(shared, "shared"), shared);

    const auto e = Catch<Runtime::ArgumentNullException>(
        [] { Guard::Against.Null(std::shared_ptr<int>(), "store"); });
    EXPECT_EQ(e.param, "store");
    EXPECT_EQ(e.what, "Value cannot be null.");

    // An empty message counts as none: the error carries only the name.
    const auto empty = Catch<Runtime::ArgumentNullException>(
        [] { Guard::Against.Null(static_cast<int*>(nullptr), "p", ""); });
    EXPECT_EQ(empty.what, "Value cannot be null.");
    const auto given = Catch<Runtime::ArgumentNullException>(
        [] { Guard::Against.Null(std::optional<int>(), "o", "gone"); });
    // An empty optional is treated like a null pointer, and a non-empty message replaces the
    // default text.
    EXPECT_EQ(given.what, "gone");
}

TEST(Guard, NullOrEmptyAndWhitespace) {
    // Blanks count as content for this clause; only NullOrWhitespace rejects them.
    EXPECT_EQ(Guard::Against.NullOrEmpty(std::string("   "), "id"), "   ");
    struct Case {
        const char* input;
        bool emptyFails;
        bool whitespaceFails;
    };
    // Every input that fails the empty check also fails the whitespace check, but not the reverse.
    // The ideographic space is three bytes in UTF-8, so it is recognised only after decoding.
    const Case cases[] = {
        {"abc", false, false}, {"", true, true}, {"   ", false, true}, {"\t\r\n", false, true},
        {"\xE3\x80\x80", false, true},  // U+3000 ideographic space
        {" x ", false, false},
    };
    for (const Case& c : cases) {
        const std::string input = c.input;
        if (c.emptyFails) {
            const auto e = Catch<Runtime::ArgumentException>([&] { Guard::Against.NullOrEmpty(input, "tutorialId"); });
            EXPECT_EQ(e.what, "Argument tutorialId was empty.");
            EXPECT_EQ(e.param, "tutorialId");
        } else {
            EXPECT_NO_THROW(Guard::Against.NullOrEmpty(input, "tutorialId")) << c.input;
        }
        if (c.whitespaceFails) {
            const auto e =
                Catch<Runtime::ArgumentException>([&] { Guard::Against.NullOrWhitespace(input, "tutorialId"); });
            // Blank text is reported with the same words as empty text, so the message does not
            // tell the two apart.
            EXPECT_EQ(e.what, "Argument tutorialId was empty.") << c.input;
        } else {
            EXPECT_NO_THROW(Guard::Against.NullOrWhitespace(input, "tutorialId")) << c.input;
        }
    }
}

TEST(Guard, NullOrEmptyMessagesAndNone) {
    // An empty message is used unchanged for the empty text.
    const auto e = Catch<Runtime::ArgumentException>([] { Guard::Against.NullOrEmpty(std::string(), "a", ""); });
    // Unlike in Null, where an empty message gives way to the default text.
    EXPECT_EQ(e.what, "");
    // None is handled as Null: an argument-null error.
    EXPECT_THROW(Guard::Against.NullOrEmpty(std::optional<std::string>(), "a"), Runtime::ArgumentNullException);
    // The cast gives the null a text pointer type; a bare nullptr would not say which kind of
    // argument is meant.
    EXPECT_THROW(Guard::Against.NullOrWhitespace(static_cast<const char*>(nullptr), "a"),
                 Runtime::ArgumentNullException);
}

TEST(Guard, DefaultAndNotDefault) {
    const auto zero = Catch<Runtime::ArgumentException>([] { Guard::Against.Default(0, "count"); });
    EXPECT_EQ(zero.what, "Parameter [count] is default value for type int");
    EXPECT_THROW(Guard::Against.Default(static_cast<int*>(nullptr), "p"), Runtime::ArgumentException);
    EXPECT_THROW(Guard::Against.Default(Point{}, "p"), Runtime::ArgumentException);
    // One differing member is enough: {1, 0} is not equal to {0, 0}, so the point passes and is
    // returned whole.
    EXPECT_EQ(Guard::Against.Default(Point{1, 0}, "p"), (Point{1, 0}));
    // The mirror image of Default: here 0 passes and 2 is rejected.
    EXPECT_EQ(Guard::Against.NotDefault(0, "n"), 0);
    EXPECT_THROW(Guard::Against.NotDefault(2, "n"), Runtime::ArgumentException);
    const auto custom = Catch<Runtime::ArgumentException>([] { Guard::Against.Default(0, "n", "custom"); });
    EXPECT_EQ(custom.what, "custom");
}

TEST(Guard, SignClausesFollowRuntimeOrdering) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double input;
        bool negativeFails;
        bool negativeOrZeroFails;
        bool zeroFails;
    };
    // NaN is ordered below every number, so it fails both negative checks but not the zero check;
    // a plain "input < 0" would be false for it and let it pass. Negative zero equals zero, so it
    // is not negative but fails the other two.
    const Case cases[] = {
        {1.0, false, false, false}, {0.0, false, true, true}, {-0.0, false, true, true},
        {-1.0, true, true, false},  {nan, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The lambda is called on the spot and turns "threw or not" into a bool that can be
        // compared with the table.
        EXPECT_EQ(c.negativeFails, [&] {
            try { Guard::Against.Negative(c.input, "v"); } catch (const Runtime::ArgumentException&) { return true; }
            return false;
        }());
        EXPECT_EQ(c.negativeOrZeroFails, [&] {
            // Narrowed to float so that type is covered too; the values in the table keep their
            // sign, zero or NaN nature.
            try { Guard::Against.NegativeOrZero(static_cast<float>(c.input), "v"); } catch (const Runtime::ArgumentException&) { return true; }
            return false;
        }());
        EXPECT_EQ(c.zeroFails, [&] {
            try { Guard::Against.Zero(c.input, "v"); } catch (const Runtime::ArgumentException&) { return true; }
            return false;
        }());
    }
}

TEST(Guard, SignClauseTexts) {
    struct Case {
        // Stored as a function object so that checks with different clauses and number types fit
        // in one table.
        std::function<void()> check;
        const char* text;
    };
    const Case cases[] = {
        {[] { Guard::Against.Negative(-1, "speed"); }, "Argument `speed` cannot be negative."},
        {[] { Guard::Against.NegativeOrZero(std::int64_t{0}, "speed"); }, "Argument `speed` cannot be negative or zero."},
        {[] { Guard::Against.Zero(0, "speed"); }, "Argument `speed` cannot be zero."},
        // No parameter name: the two grave accents stand side by side.
        {[] { Guard::Against.Negative(-1, std::nullopt); }, "Argument `` cannot be negative."},
        {[] { Guard::Against.Zero(0.0f, "v", ""); }, ""},
    };
    for (const Case& c : cases) {
        const auto e = Catch<Runtime::ArgumentException>(c.check);
        EXPECT_EQ(e.what, c.text);
    }
}

TEST(Guard, OutOfRange) {
    // Both bounds are inclusive, so 0 and 10 pass for the range 0 to 10, and a range of 5 to 5
    // still accepts 5.
    EXPECT_EQ(Guard::Against.OutOfRange(0, "v", 0, 10), 0);
    EXPECT_EQ(Guard::Against.OutOfRange(10, "v", 0, 10), 10);
    EXPECT_EQ(Guard::Against.OutOfRange(5, "v", 5, 5), 5);

    const auto outside = Catch<Runtime::ArgumentOutOfRangeException>([] { Guard::Against.OutOfRange(11, "volume", 0, 10); });
    EXPECT_EQ(outside.what, "Input volume = 11 was out of range [0 - 10]");
    EXPECT_EQ(outside.param, "volume");
    // Outside the range an empty message gives way to the default text...
    const auto emptyOutside =
        Catch<Runtime::ArgumentOutOfRangeException>([] { Guard::Against.OutOfRange(0.25, "v", 0.5, 1.0, ""); });
    // Numbers are written in short form, so the upper bound 1.0 appears as "1".
    EXPECT_EQ(emptyOutside.what, "Input v = 0.25 was out of range [0.5 - 1]");

    // ...but reversed bounds fail whatever the input, keeping an empty message.
    const auto reversed = Catch<Runtime::ArgumentException>([] { Guard::Against.OutOfRange(5, "v", 10, 0); });
    EXPECT_EQ(reversed.what, "minValue (10) should be less or equal than maxValue (0)");
    // The bounds are at fault here, not the input, so the error is a plain argument exception.
    // Catch would accept the out-of-range subtype as well, hence this separate check.
    EXPECT_FALSE(reversed.outOfRange);
    const auto reversedEmpty = Catch<Runtime::ArgumentException>([] { Guard::Against.OutOfRange(5, "v", 10, 0, ""); });
    EXPECT_EQ(reversedEmpty.what, "");
}

TEST(Guard, IndexOutOfRange) {
    const std::vector<std::string> items{"a", "b", "c"};
    // The clause returns the element at the index, not the index itself.
    EXPECT_EQ(Guard::Against.IndexOutOfRange(1, items), "b");

    // With three items the last valid index is 2, so an index equal to the count is the first one
    // to fail.
    const auto missing = Catch<Runtime::IndexOutOfRangeException>([&] { Guard::Against.IndexOutOfRange(3, items); });
    EXPECT_EQ(missing.what, "Index (3) does not exist. Actual count is 3");

    // A negative index fails before the (absent) items are looked at.
    const std::vector<int>* none = nullptr;
    const auto negative = Catch<Runtime::IndexOutOfRangeException>([&] { Guard::Against.IndexOutOfRange(-1, none); });
    EXPECT_EQ(negative.what, "Index cannot have negative value (value = -1)");

    // Index 0 passes the sign check, so the missing collection is now noticed. The reported name
    // is the clause's own "items", not the caller's variable.
    const auto noItems = Catch<Runtime::ArgumentNullException>([&] { Guard::Against.IndexOutOfRange(0, none); });
    EXPECT_EQ(noItems.param, "items");
}
