/*
 * Checks that colliders are resized when the scale of their object or of its parent changes. One
 * parameterised test takes each kind of collider, static or with a body, through growing and
 * shrinking, and compares both its bounds and an overlap query after a step. A separate test
 * covers scale inherited from a parent, using SyncTransforms alone.
 */
#include <gmock/gmock.h>

#include <functional>

#include "Engine/CapsuleCollider.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

// A collider of each kind reaching 0.5 along +x from the origin of `object`.
struct ScaledCase {
    const char* name;
    // Adds and sets up the collider; the test itself adds the Rigidbody afterwards when body is
    // true.
    std::function<void(GameObject&)> add;
    bool body;
};

class ScaleTest : public EngineFixture, public ::testing::WithParamInterface<ScaledCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Physics::SetGravity(Vector3(0.0f));
    }
};

// A selected piece grows by a tenth: after the next step its collider is that much
// bigger, for the box around it and for queries just beyond its old surface.
TEST_P(ScaleTest, ColliderFollowsAScaleChange) {
    GameObject& object = GameObject::Create("Piece");
    GetParam().add(object);
    if (GetParam().body) {
        object.AddComponent<Rigidbody>();
    }
    Collider& collider = *object.GetComponent<Collider>();
    Steps(1);
    const Bounds before = collider.bounds();
    // A probe of radius 0.01 at 0.52 reaches in to 0.51: clear of the surface at 0.5, but inside
    // it once scaling moves it to 0.55.
    const Vector3 justOutside(0.52f, 0.0f, 0.0f);
    ASSERT_TRUE(Physics::OverlapSphere(justOutside, 0.01f).empty());

    object.transform().SetLocalScale(Vector3(1.1f));
    Steps(1);
    EXPECT_NEAR(collider.bounds().size().x, before.size().x * 1.1f, 0.01f);
    EXPECT_THAT(Physics::OverlapSphere(justOutside, 0.01f), ::testing::ElementsAre(&collider));

    // Going back to 1 must restore the first size, which fails if each scale is applied on top of
    // an already scaled shape.
    object.transform().SetLocalScale(Vector3(1.0f));
    Steps(1);
    EXPECT_NEAR(collider.bounds().size().x, before.size().x, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ScaleTest,
    ::testing::Values(
        ScaledCase{"StaticBox", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, false},
        ScaledCase{"BodySphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, true},
        ScaledCase{"BodyCapsule",
                   [](GameObject& o) {
                       CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
                       // Direction 0 lays the capsule along x. Its full height of 1, caps
                       // included, then reaches 0.5 to each side, as the probe requires.
                       capsule.SetDirection(0);
                       capsule.SetHeight(1.0f);
                       capsule.SetRadius(0.3f);
                   },
                   true},
        ScaledCase{"BodyConvexMesh",
                   [](GameObject& o) {
                       MeshCollider& mesh = o.AddComponent<MeshCollider>();
                       mesh.SetConvex(true);
                       mesh.SetSharedMesh(ProceduralMesh::Create(PieceShape::Sphere));
                   },
                   true},
        ScaledCase{"Trigger",
                   [](GameObject& o) { o.AddComponent<BoxCollider>().SetIsTrigger(true); }, false}),
    [](const ::testing::TestParamInfo<ScaledCase>& info) { return std::string(info.param.name); });

// The scale of a parent reaches a collider on its child too.
TEST_F(EngineFixture, ColliderFollowsItsParentsScale) {
    GameObject& parent = GameObject::Create("Holder");
    GameObject& child = Box(Vector3(0.0f));
    child.transform().SetParent(&parent.transform());
    // Builds the collider at scale 1 first, so the second sync has to notice a change made only on
    // the parent.
    Physics::SyncTransforms();
    parent.transform().SetLocalScale(Vector3(2.0f));
    Physics::SyncTransforms();
    // The child's own scale stays at 1; its width of 1 doubles through the parent.
    EXPECT_NEAR(child.GetComponent<Collider>()->bounds().size().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace PhysicsTests
