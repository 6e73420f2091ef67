#include <gmock/gmock.h>

#include "BoardScene.hpp"
#include "Engine/Camera.hpp"
#include "Engine/Collider.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/Find.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Transform.hpp"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

class BoardPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Input::Reset();
        Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        Engine::Reset();
        Input::Reset();
        Debug::SetConsoleOutput(true);
    }

    static void Tap(const Vector3& screen) {
        InputFeed::PointerDown(0, screen.x, screen.y);
        StepFrames(1, kFrame);
        InputFeed::PointerUp(0, screen.x, screen.y);
        StepFrames(1, kFrame);
    }
};

// The pieces nearest the player lie behind the tray's front wall, whose collider reaches
// well above its rim: a tap on one must pick the piece, not stop at the wall.
TEST_F(BoardPickTest, ATapOnAFrontPiecePicksIt) {
    Tiles::PiecePicker& picker = Tiles::BuildBoardScene();
    StepFrames(180, kFrame);
    const Camera* const camera = Camera::main();
    ASSERT_NE(camera, nullptr);

    // The front-most piece whose middle the camera sees, and where it is on the screen.
    Tiles::PieceHighlight* front = nullptr;
    Vector3 screen(0.0f);
    for (Tiles::PieceHighlight* piece : FindObjectsOfType<Tiles::PieceHighlight>()) {
        const Vector3 at = camera->WorldToScreenPoint(piece->transform().position());
        RaycastHit hit;
        const bool seen = Physics::Raycast(camera->ScreenPointToRay(at), hit, 100.0f, 1 << Tiles::PiecesLayer) &&
                          hit.transform == &piece->transform();
        if (seen && (front == nullptr || piece->transform().position().z < front->transform().position().z)) {
            front = piece;
            screen = at;
        }
    }
    ASSERT_NE(front, nullptr);
    // What makes the case: an unfiltered ray there meets the front wall first.
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(screen), first, 100.0f));
    EXPECT_EQ(first.collider->gameObject().name(), "Wall");
    EXPECT_EQ(first.collider->gameObject().layer(), Tiles::BoardLayer);

    Tap(screen);
    EXPECT_EQ(picker.selected(), front);
    EXPECT_TRUE(front->highlighted());
    EXPECT_EQ(front->gameObject().layer(), Tiles::PiecesLayer);
}

// Tapping the tray's wall or board picks nothing.
TEST_F(BoardPickTest, ATapOnTheTrayPicksNothing) {
    Tiles::PiecePicker& picker = Tiles::BuildBoardScene();
    StepFrames(180, kFrame);
    const Camera* const camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    GameObject* wall = nullptr;
    for (Transform* transform : FindObjectsOfType<Transform>()) {
        if (transform->gameObject().name() == "Wall" && transform->position().z < -4.0f) {
            wall = &transform->gameObject();
        }
    }
    ASSERT_NE(wall, nullptr);
    // The rim of the front wall, at the middle of the board's width.
    Tap(camera->WorldToScreenPoint(wall->transform().position() + Vector3(0.0f, 0.3f, -0.1f)));
    EXPECT_EQ(picker.selected(), nullptr);
}

}  // namespace
