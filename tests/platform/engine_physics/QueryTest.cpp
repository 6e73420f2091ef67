/*
 * Covers overlap queries, sphere casts and raycasts, along with the layer masks and trigger
 * options that filter them. Most tests turn gravity off so that objects stay where they were
 * placed and expected distances can be worked out by hand. The cast tests share a row of three
 * boxes along z, with the middle one on its own layer. The last test turns gravity on again to see
 * ignored layers fall through each other.
 */
#include <gmock/gmock.h>

#include <array>

#include "Engine/LayerMask.hpp"
#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

class QueryTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base reset comes first, so that it cannot undo the gravity set after it.
        EngineFixture::SetUp();
        Physics::SetGravity(Vector3(0.0f));
    }
};

TEST_F(QueryTest, OverlapSphereNonAllocReturnsExactlyTheBodiesWithinTheRadius) {
    // Small balls at distances 1..10 along x; a sphere of radius 5.5 reaches those whose
    // surface (distance - 0.1) is inside it: distances 1 to 5.
    std::vector<Collider*> expected;
    for (int d = 1; d <= 10; ++d) {
        GameObject& ball = Ball(Vector3(static_cast<float>(d), 0.0f, 0.0f), 0.1f);
        if (d <= 5) {
            expected.push_back(ball.GetComponent<Collider>());
        }
    }
    std::array<Collider*, 100> buffer{};
    const int count = Physics::OverlapSphereNonAlloc(Vector3(0.0f), 5.5f, buffer.data(), 100);
    ASSERT_EQ(count, 5);
    // Compares order as well as content. The balls are created from nearest to farthest, so
    // creation order and distance order are the same here.
    EXPECT_EQ(std::vector<Collider*>(buffer.begin(), buffer.begin() + count), expected);
}

TEST_F(QueryTest, OverlapSphereNonAllocNeverWritesPastTheBuffer) {
    // All eight centres lie within 0.7 of the origin, well inside the query radius of 2, so only
    // the capacity limits the count.
    for (int i = 0; i < 8; ++i) {
        Ball(Vector3(0.1f * static_cast<float>(i), 0.0f, 0.0f), 0.1f);
    }
    // A marker address that is only compared, never dereferenced. A slot that still holds it was
    // not written.
    Collider* const sentinel = reinterpret_cast<Collider*>(0x1);
    std::array<Collider*, 5> buffer{};
    buffer.fill(sentinel);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.0f), 2.0f, buffer.data(), 3), 3);
    EXPECT_NE(buffer[2], sentinel);
    EXPECT_EQ(buffer[3], sentinel);
    EXPECT_EQ(buffer[4], sentinel);
    // A null buffer or a capacity of zero gives a count of 0, even though there are colliders to
    // find.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.0f), 2.0f, nullptr, 3), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.0f), 2.0f, buffer.data(), 0), 0);
}

TEST_F(QueryTest, OverlapSkipsDisabledCollidersMasksAndTriggersAsAsked) {
    GameObject& plain = Ball(Vector3(0.0f), 0.2f);
    GameObject& other = Ball(Vector3(0.5f, 0.0f, 0.0f), 0.2f);
    other.SetLayer(8);
    GameObject& trigger = Ball(Vector3(-0.5f, 0.0f, 0.0f), 0.2f);
    trigger.GetComponent<Collider>()->SetIsTrigger(true);
    GameObject& off = Ball(Vector3(0.0f, 0.5f, 0.0f), 0.2f);
    off.GetComponent<Collider>()->SetEnabled(false);

    // The plain ball, the one on layer 8 and the trigger are found; triggers count by default and
    // the disabled collider does not.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 2.0f).size(), 3u);
    // The filter is a bit mask, not a layer number: 1 << 8 selects layer 8 alone.
    EXPECT_THAT(Physics::OverlapSphere(Vector3(0.0f), 2.0f, 1 << 8),
                ::testing::ElementsAre(other.GetComponent<Collider>()));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 2.0f, LayerMask::AllLayers, QueryTriggerInteraction::Ignore).size(),
              2u);
    // Disabling after earlier queries must show in the next one without a step in between, leaving
    // the layer 8 ball and the trigger.
    plain.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.0f), 2.0f).size(), 2u);
}

class SphereCastTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // Created far to near, so creation order differs from distance order.
        far_ = &Box(Vector3(0.0f, 0.0f, 6.0f));
        middle_ = &Box(Vector3(0.0f, 0.0f, 4.0f));
        middle_->SetLayer(8);
        near_ = &Box(Vector3(0.0f, 0.0f, 2.0f));
    }
    GameObject* near_ = nullptr;
    GameObject* middle_ = nullptr;
    GameObject* far_ = nullptr;
    // Starts at the origin and points along +z, through the centres of all three boxes.
    const Ray ray_{Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)};
};

TEST_F(SphereCastTest, AllReturnsHitsInDistanceOrder) {
    const std::vector<RaycastHit> hits = Physics::SphereCastAll(ray_, 0.25f, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, near_->GetComponent<Collider>());
    EXPECT_EQ(hits[1].collider, middle_->GetComponent<Collider>());
    EXPECT_EQ(hits[2].collider, far_->GetComponent<Collider>());
    // The sphere touches each box face (z - 0.5) when its centre is one radius short.
    EXPECT_NEAR(hits[0].distance, 1.25f, 0.01f);
    EXPECT_NEAR(hits[1].distance, 3.25f, 0.01f);
    // The normal points back against the ray, and the hit point lies on the box face at 2 - 0.5 =
    // 1.5, not at the sphere's centre.
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hits[0].point.z, 1.5f, 0.01f);
}

TEST_F(SphereCastTest, RespectsTheLayerMaskAndTheDistance) {
    // Inverting the single bit keeps every layer except 8, so the near and far boxes remain.
    const std::int32_t withoutLayer8 = ~(1 << 8);
    const std::vector<RaycastHit> hits = Physics::SphereCastAll(ray_, 0.25f, 100.0f, withoutLayer8);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].collider, far_->GetComponent<Collider>());

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(ray_, 0.25f, hit, 100.0f, 1 << 8));
    EXPECT_EQ(hit.collider, middle_->GetComponent<Collider>());
    // The first contact is at 1.25, beyond the limit of 1. A limit of 3 lets in that contact but
    // not the next one at 3.25.
    EXPECT_FALSE(Physics::SphereCast(ray_, 0.25f, hit, 1.0f));
    EXPECT_EQ(Physics::SphereCastAll(ray_, 0.25f, 3.0f).size(), 1u);
}

TEST_F(SphereCastTest, ReportsTheBodyOfABodyCollider) {
    Rigidbody& body = near_->AddComponent<Rigidbody>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(ray_, 0.25f, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.transform, &near_->transform());
    // A ray has no radius, so it travels the full 2 - 0.5 = 1.5 to the face where the sphere stops
    // at 1.25.
    ASSERT_TRUE(Physics::Raycast(ray_, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(SphereCastTest, CastsIgnoreColliderTheyStartIn) {
    const Ray inside(Vector3(0.0f, 0.0f, 2.0f), Vector3(0.0f, 0.0f, 1.0f));
    RaycastHit hit;
    // The single cast skips the near box around its start and reports the next one, while
    // SphereCastAll below lists that box first, at distance 0.
    ASSERT_TRUE(Physics::SphereCast(inside, 0.1f, hit));
    EXPECT_EQ(hit.collider, middle_->GetComponent<Collider>());
    const std::vector<RaycastHit> all = Physics::SphereCastAll(inside, 0.1f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near_->GetComponent<Collider>());
    EXPECT_EQ(all[0].distance, 0.0f);
}

TEST(LayerMaskTest, NamesAndMasks) {
    // Layer names are global and this test does not use the fixture, so it clears them at both
    // ends.
    LayerMask::ResetNames();
    LayerMask::SetLayerName(8, "Pieces");
    LayerMask::SetLayerName(9, "Board");
    EXPECT_EQ(LayerMask::NameToLayer("Pieces"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Missing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Board");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name adds no bit to the mask, although NameToLayer gives -1 for it.
    EXPECT_EQ(LayerMask::GetMask("Pieces", "Board", "Missing"), (1 << 8) | (1 << 9));
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), Runtime::ArgumentOutOfRangeException);
    LayerMask::ResetNames();
}

TEST_F(QueryTest, IgnoredLayersPassThroughEachOther) {
    Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    GameObject& floor = Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
    floor.SetLayer(3);
    GameObject& ball = Ball(Vector3(0.0f, 1.0f, 0.0f));
    ball.SetLayer(4);
    Physics::IgnoreLayerCollision(3, 4);
    // The pair was set as (3, 4) and is read as (4, 3): the order of the layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    Steps(60);
    // A ball stopped by the floor would rest at 0.5. In 1.2 s of free fall it drops about 7, far
    // below -1.
    EXPECT_LT(ball.transform().position().y, -1.0f);
}

}  // namespace
}  // namespace PhysicsTests
