/*
 * Tests how input reaches game code frame by frame. Events come from two sides: ScriptedInput, a
 * source that plays actions on given frames, and InputFeed, which is called directly as a platform
 * layer would. Either way they show up in the Input queries once a frame begins, so the tests feed
 * first, begin a frame, then ask. Most tests begin frames by hand through Frame(); the last one
 * lets the engine do it.
 */
#include <Runtime/Exceptions.hpp>

#include "Engine/InputFeed.hpp"
#include "Engine/ScriptedInput.hpp"
#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

class InputTest : public EngineFixture {
protected:
    // Raises the counter first, so the first call begins frame 1, the same count the scripts use.
    // Time moves on by 0.02 a frame.
    void Frame() {
        ++frame_;
        Input::BeginFrame(frame_, 0.02 * frame_);
    }
    int frame_ = 0;
};

// What the primary pointer and key R did on each frame.
struct Seen {
    bool down, held, up;
    // Comparing the vectors of Seen below needs this operator on their elements.
    bool operator==(const Seen&) const = default;
};

TEST_F(InputTest, ScriptedTapAndKeyLandOnTheirFrames) {
    // The tap goes down on frame 3, is still held on frame 4 and comes up on frame 5, its start
    // plus the hold. The key has no hold and comes up on the frame after its press.
    ScriptedInput script = ScriptedInput::Parse(
        "# a tap held for two frames, and a key\n"
        "tap frame=3 at=100,200 hold=2\n"
        "key frame=2 key=R\n");
    Input::AddSource(&script);
    std::vector<Seen> pointer;
    std::vector<Seen> key;
    for (int i = 0; i < 6; ++i) {
        Frame();
        pointer.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)});
        key.push_back({Input::GetKeyDown(KeyCode::R), Input::GetKey(KeyCode::R), Input::GetKeyUp(KeyCode::R)});
    }
    const Seen none{false, false, false};
    EXPECT_EQ(pointer, (std::vector<Seen>{none, none, {true, true, false}, {false, true, false}, {false, false, true}, none}));
    EXPECT_EQ(key, (std::vector<Seen>{none, {true, true, false}, {false, false, true}, none, none, none}));
    // The pointer was released on frame 5, yet on frame 6 the position is still that of the tap.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100.0f, 200.0f, 0.0f));
    EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    ScriptedInput script;
    // Began falls on frame 1, the three frames of the span give Moved on 2, 3 and 4, and Ended
    // comes on frame 5. Frame 6 has no touch, so nothing is recorded for it.
    script.Drag(ScriptedInput::At::Frame(1), {0.0f, 0.0f}, {30.0f, 0.0f}, ScriptedInput::Span::Frames(3));
    Input::AddSource(&script);
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 6; ++i) {
        Frame();
        if (Input::touchCount() > 0) {
            phases.push_back(Input::GetTouch(0).phase);
        }
    }
    using P = TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Ended}));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), Runtime::ArgumentOutOfRangeException);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFrames) {
    // Mouse: down and up in the same frame. Touch: Began, then Ended the next frame.
    InputFeed::MouseDown(1, 5.0f, 5.0f);
    InputFeed::MouseUp(1, 5.0f, 5.0f);
    InputFeed::PointerDown(7, 1.0f, 1.0f);
    InputFeed::PointerUp(7, 1.0f, 1.0f);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // Held tells the state after all the frame's events, so it is false although down and up are
    // both true.
    EXPECT_FALSE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The touch also acts as mouse button 0, and its release is put off to the next frame along
    // with the Ended phase.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TypedTextAndReleaseAll) {
    InputFeed::KeyDown(KeyCode::Backquote);
    // The accented letter takes more than one byte in UTF-8 and must come through whole.
    InputFeed::Text("hé");
    Frame();
    EXPECT_EQ(Input::inputString(), "hé");
    EXPECT_TRUE(Input::anyKeyDown());
    InputFeed::ReleaseAll();
    Frame();
    // ReleaseAll counts as a normal release, so the key reports up for one frame. The typed text
    // belonged to the frame before and is gone.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Backquote));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
    const char* const bad[] = {
        "tap at=1,2",                // no start
        "tap frame=1",               // no point
        "key frame=1 key=Nope",      // unknown key
        "poke frame=1",              // unknown action
        "tap frame=1 at=1,2 hold=x"  // bad span
    };
    for (const char* line : bad) {
        try {
            (void)ScriptedInput::Parse(std::string("\n") + line);
            // Reached when Parse accepts a bad line; the text of that line is added to the
            // failure.
            ADD_FAILURE() << line;
        } catch (const Runtime::FormatException& error) {
            // The newline put in front makes the bad line number 2. Searching backwards from
            // position 0 can match at the start alone, so this is a test for the prefix.
            EXPECT_EQ(std::string(error.what()).rfind("Input script line 2: ", 0), 0u) << error.what();
        }
    }
}

TEST_F(InputTest, EngineFramesRunTheInputStage) {
    ScriptedInput script = ScriptedInput::Parse("key frame=2 key=Digit1\n");
    Input::AddSource(&script);
    // The engine's own frames are counted here, with no call to Frame(), so the key must stay up
    // on the first and go down on the second.
    StepFrames(1, 0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Digit1));
    StepFrames(1, 0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Digit1));
    Input::RemoveSource(&script);
}

}  // namespace
}  // namespace PhysicsTests
