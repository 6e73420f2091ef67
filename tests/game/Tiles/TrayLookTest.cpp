// Pieces in the tray show the camera their shape: a flat piece (ring, hexagonal tile,
// star, heart, cross, crescent) turned by the tray's rotation faces the camera, never
// stands edge-on before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace TilesTest;

using TrayLookTest = TilesFixture;

TEST_F(TrayLookTest, FlatPiecesInTheTrayFaceTheCamera) {
    const Slot& slot = *scene_.board->slots[3];
    const Engine::Vector3 toCamera = glm::normalize(scene_.camera->transform().position() - slot.PiecePosition());
    for (const Engine::PieceShape shape : {Engine::PieceShape::Torus, Engine::PieceShape::Star, Engine::PieceShape::Heart,
                                           Engine::PieceShape::HexPrism, Engine::PieceShape::Cross, Engine::PieceShape::Crescent}) {
        const Tag kind = BasicKind(static_cast<int>(shape));
        const Engine::Vector3 size = PieceLooks::MeshOf(kind)->bounds().size();
        // The mesh's thin axis: the face's normal.
        int thin = 0;
        for (int axis = 1; axis < 3; ++axis) {
            thin = size[axis] < size[thin] ? axis : thin;
        }
        ASSERT_LT(size[thin], 0.6f * std::min(size[(thin + 1) % 3], size[(thin + 2) % 3])) << TagName(kind) << " is flat";
        Engine::Vector3 normal(0.0f);
        normal[thin] = 1.0f;
        // Within 45 degrees of the line of sight.
        EXPECT_GT(std::fabs(glm::dot(Slot::PieceRotation() * normal, toCamera)), 0.7071f) << TagName(kind) << " stands edge-on";
    }
}

}  // namespace
