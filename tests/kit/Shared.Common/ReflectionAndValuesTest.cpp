/*
 * Covers two separate things: reaching the listed members of a class by name, and the arithmetic
 * of small value types. A sample class publishes descriptors of its members, and the lookups go
 * through an object pointer or a ReflectedType, with values travelling as std::any. Failures are
 * told apart by exception type, parameter name or exact text. Each test builds its own objects, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/Shared/Common/DataStructures/Angle2D.hpp"
#include "Vesk/Shared/Common/DataStructures/Float2.hpp"
#include "Vesk/Shared/Common/DataStructures/Percents.hpp"
#include "Vesk/Shared/Common/DataStructures/Size2D.hpp"
#include "Vesk/Shared/Common/Utilities/ReflectionExtensions.hpp"

using namespace Vesk::Shared::Common;

namespace Shop {

class Till {
public:
    int GetTotal() const { return total_; }
    void SetTotal(const int total) { total_ = total; }
    // Returns the new running total, not the amount rung. The item is ignored, but it makes a call
    // by name supply two arguments.
    int Ring(const int amount, const std::string& /*item*/) { return total_ += amount; }
    static int Open() { return 1; }
    static std::string Name() { return "till"; }

    // Built inside the class because &Till::drawer_ names a private member, which outside code
    // could not do. The strings are the lookup names and may differ from the C++ ones: "drawer"
    // stands for drawer_.
    static auto ReflectedMembers() {
        using namespace Vesk::Shared::Common::Reflect;
        return std::vector{Property("Total", &Till::GetTotal, &Till::SetTotal), Field("drawer", &Till::drawer_),
                           Method("Ring", &Till::Ring), StaticMethod("Open", &Till::Open),
                           StaticProperty("Name", &Till::Name)};
    }

private:
    int total_ = 0;
    std::string drawer_ = "closed";
};

}  // namespace Shop

RUNTIME_TYPE_NAME(Shop::Till, "Shop.Till");

namespace {

// An exception of an unrelated type escapes and fails the test, while a call that returns normally
// gives "no error", which matches none of the expected messages.
template <typename Call>
std::string InvalidOperationText(Call call) {
    try {
        call();
    } catch (const Runtime::InvalidOperationException& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(ReflectionExtensionsTest, ReadsAndWritesListedMembersByName) {
    Shop::Till till;
    ReflectionExtensions::SetPropertyValue(&till, "Total", std::any(5));
    EXPECT_EQ(std::any_cast<int>(ReflectionExtensions::GetPropertyValue(&till, "Total")), 5);

    // The explicit std::string matters: std::any would store a bare literal as const char*.
    ReflectionExtensions::SetFieldValue(&till, "drawer", std::any(std::string("open")));
    EXPECT_EQ(std::any_cast<std::string>(ReflectionExtensions::GetFieldValue(&till, "drawer")), "open");

    // The total is already 5 from the property write, so ringing 3 returns 8.
    const std::any rung = ReflectionExtensions::InvokeMethod(&till, "Ring", {std::any(3), std::any(std::string("tea"))});
    EXPECT_EQ(std::any_cast<int>(rung), 8);
}

TEST(ReflectionExtensionsTest, MissingMembersFailWithTheirFixedTexts) {
    Shop::Till till;
    const ReflectedType& type = ReflectedType::Of<Shop::Till>();
    // A missing field speaks of a property.
    EXPECT_EQ(InvalidOperationText([&] { ReflectionExtensions::GetFieldValue(&till, "coins"); }),
              "Cannot find property `coins` on a object of type: Shop.Till");
    EXPECT_EQ(InvalidOperationText([&] { ReflectionExtensions::SetPropertyValue(&till, "Tax", std::any(1)); }),
              "Cannot find property `Tax` on a object of type: Shop.Till");
    EXPECT_EQ(InvalidOperationText([&] { ReflectionExtensions::GetStaticPropertyValue(type, "Count"); }),
              "Cannot find property `Count` on a object of type: Shop.Till");
    // The static-method text alone uses the short type name.
    EXPECT_EQ(InvalidOperationText([&] { ReflectionExtensions::InvokeStaticMethod(type, "Close"); }),
              "Cannot find method: Till.Close");
    EXPECT_EQ(InvalidOperationText([&] { ReflectionExtensions::InvokeMethod(&till, "Refund"); }),
              "Failed to find method Refund in type: Shop.Till.");
}

TEST(ReflectionExtensionsTest, StaticMembersWithoutArguments) {
    const ReflectedType& type = ReflectedType::Of<Shop::Till>();
    EXPECT_EQ(ReflectionExtensions::InvokeStaticMethod<int>(type, "Open", std::nullopt), 1);
    EXPECT_EQ(std::any_cast<std::string>(ReflectionExtensions::GetStaticPropertyValue(type, "Name")), "till");
    // Open returns an int. Asking for another result type is refused, not converted.
    EXPECT_THROW(ReflectionExtensions::InvokeStaticMethod<std::string>(type, "Open"), Runtime::InvalidCastException);
}

TEST(ReflectionExtensionsTest, RefusesANullTargetAndUnsuitableArguments) {
    Shop::Till* const none = nullptr;
    try {
        ReflectionExtensions::GetPropertyValue(none, "Total");
        FAIL() << "expected ArgumentNullException";
    } catch (const Runtime::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "target");
    }
    Shop::Till till;
    EXPECT_THROW(ReflectionExtensions::SetPropertyValue(&till, "Total", std::any(std::string("5"))),
                 Runtime::ArgumentException);
    EXPECT_THROW(ReflectionExtensions::InvokeMethod(&till, "Ring", {std::any(3)}), Runtime::ArgumentException);
    // Neither refused call touched the object; a Ring that had run with 3 would have left 3 here.
    EXPECT_EQ(till.GetTotal(), 0);
}

TEST(SmallValuesTest, AnglesConvertThroughTheirConstants) {
    // Degrees go through a multiplication each way and may round, so this check has a tolerance;
    // the radian round trip is exact.
    EXPECT_FLOAT_EQ(Angle2D::FromDegrees(180.0f).ToDegrees(), 180.0f);
    EXPECT_EQ(Angle2D::FromRadians(1.0f).ToRadians(), 1.0f);
}

TEST(SmallValuesTest, RotatingAQuarterTurn) {
    const Float2 turned = Float2(1.0f, 0.0f).Rotate(Angle2D::FromDegrees(90.0f));
    // A float cannot hold a quarter turn in radians exactly, so X comes out near zero and is only
    // bounded.
    EXPECT_LT(std::fabs(turned.X), 0.0000001f);
    EXPECT_EQ(turned.Y, 1.0f);
    EXPECT_EQ(Float2(std::pair{2.0f, 3.0f}).WithY(5.0f), Float2(2.0f, 5.0f));
}

TEST(SmallValuesTest, PercentsConvertToTheirRatio) {
    const Percents quarter = Percents::FromRatio(0.25f);
    EXPECT_EQ(quarter.ToPercentage(), 25.0f);
    // The conversion to float gives the ratio, not the percentage. From takes a percentage, so 50
    // becomes 0.5 below.
    const float ratio = quarter;
    EXPECT_EQ(ratio, 0.25f);
    EXPECT_EQ(quarter.ToString(), "25%");
    EXPECT_EQ(static_cast<float>(Percents::From(50.0f)), 0.5f);
}

TEST(SmallValuesTest, SizesScaleByBothForms) {
    const Size2D size(2.0f, 3.0f);
    EXPECT_EQ(size.ScaledBy(0.5f), Size2D(1.0f, 1.5f));
    EXPECT_EQ(size * 0.5f, Size2D(1.0f, 1.5f));
    float width = 0.0f;
    float height = 0.0f;
    Size2D(std::pair{4.0f, 5.0f}).Deconstruct(width, height);
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(height, 5.0f);
}
