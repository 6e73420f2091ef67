// The HUD drawn offscreen: its goal pictures come from one texture, so the interface's
// draw calls stay the same however many goals the level has.
#include <gtest/gtest.h>

#include <imgui.h>

#include <optional>
#include <utility>
#include <vector>

#include "BoosterTestSupport.hpp"
#include "Engine/Window.hpp"
#include "OffscreenShots.hpp"

namespace {

using namespace TilesTest;

class HudDrawsTest : public BoosterFixture {
protected:
    void TearDown() override {
        window_.reset();
        BoosterFixture::TearDown();
    }

    // The interface's draw calls in the last frame.
    static int UiDraws() {
        int draws = 0;
        if (const ImDrawData* const data = ImGui::GetDrawData()) {
            for (int i = 0; i < data->CmdListsCount; ++i) {
                for (const ImDrawCmd& command : data->CmdLists[i]->CmdBuffer) {
                    draws += command.ElemCount > 0 ? 1 : 0;
                }
            }
        }
        return draws;
    }

    std::optional<Engine::Window> window_;
};

TEST_F(HudDrawsTest, TheInterfaceDrawsTheSameForOneTwoAndThreeGoals) {
    const std::vector<std::vector<std::pair<Tag, int>>> levels = {{{A, 3}}, {{A, 3}, {B, 6}}, {{A, 3}, {B, 6}, {C, 9}}};
    LoadEmpty(levels[0]);
    WindowTest::OpenOffscreen(window_, 540, 960);
    std::vector<int> draws;
    for (const auto& goals : levels) {
        scene_.hud->SetupGoals(*MakeLevel({}, goals));
        Frames(2);
        draws.push_back(UiDraws());
        // Every goal shown draws from the one texture.
        for (std::size_t i = 1; i < goals.size(); ++i) {
            EXPECT_EQ(scene_.hud->goals[i]->GoalImage->sprite()->image.get(), scene_.hud->goals[0]->GoalImage->sprite()->image.get());
        }
    }
    EXPECT_GT(draws[0], 0);
    EXPECT_EQ(draws[1], draws[0]);
    EXPECT_EQ(draws[2], draws[0]);
}

}  // namespace
