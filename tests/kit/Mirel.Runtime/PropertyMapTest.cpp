/*
 * Checks a map that ties property paths to ids and keeps both in step while entries are added,
 * removed or shifted. Each test starts from an empty map and fills it through AddProperty, whose
 * returned id is what the later calls use. The list tests delete one element and compare all the
 * paths that remain, since the elements behind it must move up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Mirel/Variants/PropertyMap.hpp"

using Mirel::Variants::PropertyMap;

namespace {

// Sorted copies of the paths, so the checks do not depend on the order in which the map stores its
// entries.
std::vector<std::string> Paths(const PropertyMap& map) {
    std::vector<std::string> paths;
    for (const PropertyMap::Property& p : map.Properties) {
        paths.push_back(p.Path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(PropertyMap, AddingAPathTwiceKeepsOneEntryAndAKnownGuidWins) {
    PropertyMap map;
    const std::string id = map.AddProperty("speed");
    // A new id has the length of a GUID written with hyphens: 32 digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36U);
    EXPECT_EQ(map.AddProperty("speed"), id);
    EXPECT_EQ(map.Count(), 1);
    // The id already belongs to "speed", so "other" is not added and the count stays at 1.
    EXPECT_EQ(map.AddProperty("other", "", id), id);
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map.AddProperty("alpha", "", "fixed-id"), "fixed-id");
    // "alpha" was added last and is first in the list, so the stored order is not the order of
    // adding.
    EXPECT_EQ(map.Properties.front().Path, "alpha");
    std::string found;
    EXPECT_TRUE(map.GetId("speed", found));
    EXPECT_EQ(found, id);
    EXPECT_FALSE(map.GetId("missing", found));
}

// Children are recognised by the whole name: "inner.value" goes with "inner", while "innerOther"
// only begins with the same letters and stays. Removing the path again finds nothing and returns
// false.
TEST(PropertyMap, RemovingAPathTakesItsChildrenButNotASiblingWithTheSameStart) {
    PropertyMap map;
    map.AddProperty("inner");
    map.AddProperty("inner.value");
    map.AddProperty("innerOther");
    EXPECT_TRUE(map.RemoveProperty("inner"));
    EXPECT_THAT(Paths(map), ::testing::ElementsAre("innerOther"));
    EXPECT_FALSE(map.RemoveProperty("inner"));
}

TEST(PropertyMap, DeletingElementOneRemapsTheLaterElements) {
    PropertyMap map;
    std::string one;
    // Each of the four elements gets an entry of its own and a child, eight in all; the id of
    // element 1 is kept for the deletion.
    for (int i = 0; i < 4; ++i) {
        const std::string element = "items.Array.data[" + std::to_string(i) + "]";
        const std::string id = map.AddProperty(element, "items");
        map.AddProperty(element + ".name", element);
        one = i == 1 ? id : one;
    }
    map.DeleteAndRemap(one, "items.Array.data[1]");
    // Element 1 and its name are gone, 2 became 1 and 3 became 2, each together with its child,
    // which leaves six paths.
    EXPECT_THAT(Paths(map), ::testing::ElementsAre("items.Array.data[0]", "items.Array.data[0].name", "items.Array.data[1]",
                                                   "items.Array.data[1].name", "items.Array.data[2]",
                                                   "items.Array.data[2].name"));
}

// Element 10 is a sibling of element 1, not inside it. An entry of a list nested in a
// later element is compared by its own (last) index and renamed at its element's index:
// [3].tags[0] stays, [3].tags[1] (equal to the deleted index) stays, and [3].tags[7]
// becomes [6].tags[7].
TEST(PropertyMap, DeletingComparesTheLastIndexAndRenamesTheElementIndex) {
    PropertyMap map;
    const std::string one = map.AddProperty("items.Array.data[1]", "items");
    map.AddProperty("items.Array.data[10]", "items");
    map.AddProperty("items.Array.data[3].tags.Array.data[0]", "items.Array.data[3]");
    map.AddProperty("items.Array.data[3].tags.Array.data[1]", "items.Array.data[3]");
    map.AddProperty("items.Array.data[3].tags.Array.data[7]", "items.Array.data[3]");
    map.DeleteAndRemap(one, "items.Array.data[1]");
    // Five entries lose one. 10 - 1 gives [9], and 7 - 1 gives the 6 that is written over the
    // element's 3.
    EXPECT_THAT(Paths(map), ::testing::ElementsAre("items.Array.data[3].tags.Array.data[0]",
                                                   "items.Array.data[3].tags.Array.data[1]",
                                                   "items.Array.data[6].tags.Array.data[7]", "items.Array.data[9]"));
}

// The path alone would match a deletion at index 0 and move [2] to [1]; the unknown id stops that.
TEST(PropertyMap, AnUnknownGuidChangesNothing) {
    PropertyMap map;
    map.AddProperty("items.Array.data[2]");
    map.DeleteAndRemap("nope", "items.Array.data[0]");
    EXPECT_THAT(Paths(map), ::testing::ElementsAre("items.Array.data[2]"));
}

TEST(PropertyMap, PathHelpers) {
    EXPECT_EQ(PropertyMap::ExtractPropertyParent("outer.Array.data[2]"), "outer");
    // Only the first index behind the parent is replaced; the inner [4] stays.
    EXPECT_EQ(PropertyMap::ChangeIndexFromParent("outer.Array.data[12].x.Array.data[4]", "outer", 11),
              "outer.Array.data[11].x.Array.data[4]");
}

TEST(PropertyMap, OverridesAndContainers) {
    PropertyMap map;
    map.AddProperty("inner");
    const std::string value = map.AddProperty("inner.value", "inner");
    EXPECT_FALSE(map.IsOverridden(value));
    map.SetOverridden(value, true);
    EXPECT_TRUE(map.IsOverridden(value));
    EXPECT_TRUE(map.HasAnyOverridenChild("inner"));
    // The entry itself is overridden but has no children, and its own state does not count as a
    // child's.
    EXPECT_FALSE(map.HasAnyOverridenChild("inner.value"));
    EXPECT_TRUE(map.IsPropertyContainer("inner"));
    // "inn" is merely the start of "inner", so it contains nothing.
    EXPECT_FALSE(map.IsPropertyContainer("inn"));
    // An unknown id reads as not overridden and does not throw.
    EXPECT_FALSE(map.IsOverridden("missing"));
}

}  // namespace
