/*
 * Tests transforms and the copying of objects that carry them. The first tests fix the rotation
 * convention and the maths between local and world space; the next covers reparenting. The later
 * ones build objects from a registered template or from a live object, and swap an object's
 * transform for a derived type. Vectors are compared through ExpectNear, which allows 1e-4 per
 * component because the results pass through float rotations.
 */
#include <gmock/gmock.h>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;

namespace {

class TransformTest : public EngineFixture {};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, LeftHandedYawTurnsForwardToRight) {
    Transform& t = GameObject::Create("t").transform();
    t.SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    // A yaw of 90 degrees takes +z to +x and +x to -z, which is clockwise seen from above.
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.right(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // Angles must come back in the form they went in: 270 and 300 may not return as -90 and -60.
    // The pitch of 300 equals -60, inside the quarter turn either way where Euler angles are
    // unambiguous.
    for (const Vector3 angles : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(300, 45, 5)}) {
        ExpectNear(Math::EulerAngles(Math::Euler(angles)), angles);
    }
}

TEST_F(TransformTest, ChildPlacementFollowsParentAndConvertsBothWays) {
    Transform& parent = GameObject::Create("p").transform();
    parent.SetPosition({1, 2, 3});
    parent.SetRotation(Math::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("c", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved
    // by (1, 2, 3) to give (3, 2, 3).
    ExpectNear(child.position(), {3, 2, 3});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    ExpectNear(child.lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    Transform& parent = GameObject::Create("p").transform();
    parent.SetPosition({5, 0, 0});
    Transform& a = GameObject::Create("a").transform();
    Transform& b = GameObject::Create("b").transform();
    a.SetPosition({1, 1, 1});
    b.SetPosition({1, 1, 1});
    a.SetParent(&parent, true);
    b.SetParent(&parent, false);
    ExpectNear(a.position(), {1, 1, 1});
    // Without the flag b keeps its local (1, 1, 1), which now counts from the parent at (5, 0, 0).
    // With it, a got a new local position that leaves it where it was in the world.
    ExpectNear(b.position(), {6, 1, 1});
    EXPECT_EQ(parent.childCount(), 2u);
    b.SetAsFirstSibling();
    EXPECT_EQ(&parent.GetChild(0), &b);
    // The new parent would be its own child's child, so the cycle is refused.
    EXPECT_THROW(parent.SetParent(&a), Runtime::InvalidOperationException);
}

// Carries a value that a plain AddComponent would leave at 0. CloneTo adds a new Marker to the
// target and copies the field across, so a field added here must be copied there too.
class Marker : public Behaviour {
public:
    int value = 0;
    Component* CloneTo(GameObject& target) const override {
        Marker& copy = target.AddComponent<Marker>();
        copy.value = value;
        return &copy;
    }
};

TEST_F(TransformTest, TemplatesBuildWholeTreeBeforeWaking) {
    Templates::Register("Tile", [](GameObject& root) {
        root.AddComponent<Probe>();
        GameObject::Create("face", &root.transform()).AddComponent<Probe>();
    });
    GameObject& tile = Instantiate("Tile", Vector3(1, 0, 0), Math::Identity());
    EXPECT_EQ(tile.name(), "Tile(Clone)");
    EXPECT_EQ(tile.templateName(), "Tile");
    ExpectNear(tile.transform().position(), {1, 0, 0});
    // The entries already bear the name with its suffix, so naming comes before Awake. The root is
    // woken and enabled before its child, all inside Instantiate, as the frame number is still 0.
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Tile(Clone).Awake@0", "Tile(Clone).OnEnable@0", "face.Awake@0",
                                                  "face.OnEnable@0"));
    EXPECT_THROW(Instantiate("Nope"), Runtime::ArgumentException);
}

TEST_F(TransformTest, InstantiateCopiesAnExistingObject) {
    GameObject& original = GameObject::Create("orig");
    original.AddComponent<Marker>().value = 42;
    original.SetLayer(5);
    GameObject::Create("kid", &original.transform());
    GameObject& copy = Instantiate(original);
    EXPECT_EQ(copy.name(), "orig(Clone)");
    ASSERT_NE(copy.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Marker>()->value, 42);
    EXPECT_EQ(copy.layer(), 5);
    // The suffix goes on the copied root alone; children keep their names and can still be found
    // by them.
    EXPECT_NE(copy.transform().Find("kid"), nullptr);
}

TEST_F(TransformTest, ReplacingTheTransformKeepsPlacementAndChildren) {
    class RectLike : public Transform {};
    GameObject& object = GameObject::Create("o");
    object.transform().SetLocalPosition({1, 2, 3});
    GameObject& child = GameObject::Create("c", &object.transform());
    // Adding a component derived from Transform takes the place of the one the object had. The
    // child was parented to the old one and must now report the new one, so code should ask for
    // transform() again after such a change.
    RectLike& rect = object.AddComponent<RectLike>();
    EXPECT_EQ(&object.transform(), &rect);
    ExpectNear(rect.localPosition(), {1, 2, 3});
    EXPECT_EQ(child.transform().parent(), &rect);
}

}  // namespace
