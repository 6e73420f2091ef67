/*
 * Checks layout, rich text and painting at two levels. The plain tests read rectangles and
 * polygons directly, or hand the UI a painter that logs each primitive instead of drawing it. The
 * ImGui tests run real frames in a context without a renderer and inspect the resulting vertices,
 * draw commands or button events. Each such frame goes through NewFrame, drawing and Render in
 * that order, and the draw data is read only after Render.
 */
#include <gmock/gmock.h>
#include <imgui.h>

#include <string>
#include <vector>

#include <Engine/ToolPanel.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/CanvasGroup.hpp>
#include <Engine/UI/InputField.hpp>
#include <Engine/UI/LayoutGroup.hpp>
#include <Engine/UI/RichText.hpp>
#include <Engine/UI/ScrollRect.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/UiPaint.hpp>
#include <Engine/UI/UiTestScreen.hpp>
#include <Engine/UiDraw.hpp>
#include <Engine/UiFonts.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

// Records what the UI paints, in order.
class RecordingPainter final : public Painter {
public:
    // What points holds depends on kind: four corners for a quad, the outline for a polygon or
    // texture, the top-left corner alone for text, and nothing for a clip.
    struct Item {
        std::string kind;
        std::vector<Vector2> points;
        Color color;
        std::string text;
    };
    std::vector<Item> items;
    int clipDepth = 0;

    void FillQuad(const Quad& quad, const Color& color) override {
        items.push_back({"quad", {quad.corners, quad.corners + 4}, color, {}});
    }
    void FillPolygon(const std::vector<Vector2>& points, const Color& color) override {
        items.push_back({"poly", points, color, {}});
    }
    // The texture handle and its coordinates are dropped, so an item tells that a texture was
    // drawn but not which one.
    void DrawTexturedPolygon(TextureHandle, const std::vector<Vector2>& points, const std::vector<Vector2>&,
                             const Color& color) override {
        items.push_back({"texture", points, color, {}});
    }
    void DrawText(const Vector2& topLeft, float, const Color& color, std::string_view text, bool) override {
        items.push_back({"text", {topLeft}, color, std::string(text)});
    }
    // A push is logged as an item but a pop is not, so a clip adds one entry to items. Balanced
    // calls bring clipDepth back to 0.
    void PushClipRect(const Rect&) override { ++clipDepth; items.push_back({"clip", {}, {}, {}}); }
    void PopClipRect() override { --clipDepth; }
};

class DrawingTest : public UiFixture {};

TEST_F(DrawingTest, CanvasesPaintInSortingOrderParentsFirstAndGroupsFade) {
    // Created first but sorted last, so painting in creation order would fail the test.
    Canvas& top = MakeCanvas("top", 2);
    Canvas& bottom = MakeCanvas("bottom", 1);
    GameObject& panel = MakeBox(bottom.rectTransform(), "panel", Vector2(0.0f), Vector2(100.0f));
    panel.AddComponent<Image>().SetColor(Color(1, 0, 0, 1));
    // The group's alpha multiplies its own image and its child's: 1 x 0.5 = 0.5 for both. The
    // overlay sits in another canvas and keeps alpha 1.
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& child = MakeBox(*GetRectTransform(panel), "child", Vector2(0.0f), Vector2(10.0f));
    child.AddComponent<Image>().SetColor(Color(0, 1, 0, 1));
    GameObject& overlay = MakeBox(top.rectTransform(), "overlay", Vector2(0.0f), Vector2(10.0f));
    overlay.AddComponent<Image>().SetColor(Color(0, 0, 1, 1));
    GameObject& hidden = MakeBox(top.rectTransform(), "hidden", Vector2(0.0f), Vector2(10.0f));
    hidden.AddComponent<Image>();
    hidden.SetActive(false);

    RecordingPainter painter;
    UiPaint::PaintAll(painter);
    // Four images exist, but the inactive one paints nothing. The exact count also shows that no
    // clip was pushed.
    ASSERT_EQ(painter.items.size(), 3u);
    EXPECT_EQ(painter.items[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(painter.items[1].color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(painter.items[2].color, Color(0, 0, 1, 1));
    // The panel is 100 units square around the screen centre.
    EXPECT_EQ(painter.items[0].points.front(), Vector2(590.0f, 310.0f));
}

TEST_F(DrawingTest, FilledImageCoversItsFillAmount) {
    Canvas& canvas = MakeCanvas();
    GameObject& object = MakeBox(canvas.rectTransform(), "bar", Vector2(0.0f), Vector2(200.0f, 20.0f));
    Image& image = object.AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.4f);
    std::vector<Vector2> polygon = image.FilledLocalPolygon();
    ASSERT_EQ(polygon.size(), 4u);
    // The box spans local x -100 to 100. Filling 0.4 of 200 covers 80 units from the left, so the
    // right edge lies at -20.
    EXPECT_FLOAT_EQ(polygon[2].x, -100.0f + 80.0f);
    // Origin 1 fills from the right instead, which puts the left edge at 100 - 80 = 20.
    image.SetFillOrigin(1);
    EXPECT_FLOAT_EQ(image.FilledLocalPolygon()[0].x, 100.0f - 80.0f);
    // Amounts above 1 are clamped on setting.
    image.SetFillAmount(7.0f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(0.0f);
    // Nothing filled means no polygon at all, not one of zero width.
    EXPECT_TRUE(image.FilledLocalPolygon().empty());

    // A radial quarter from the bottom, clockwise: the centre, the bottom, the bottom-left
    // corner and the left edge's middle.
    image.SetFillMethod(Image::FillMethod::Radial360);
    // Still 1 from the horizontal case, so it has to go back to 0, which means the bottom here.
    image.SetFillOrigin(0);
    image.SetFillAmount(0.25f);
    polygon = image.FilledLocalPolygon();
    // With half sizes 100 and 10 the points are (0, 0), (0, -10), (-100, -10) and (-100, 0).
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_NEAR(polygon[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(polygon[1].y, -10.0f, 1e-3f);
    EXPECT_NEAR(polygon[2].x, -100.0f, 1e-3f);
    EXPECT_NEAR(polygon[3].y, 0.0f, 1e-3f);
}

TEST_F(DrawingTest, RichTextColourTagsSplitRuns) {
    // Colours nest: closing the inner tag returns to the enclosing red, so "d" forms a run of its
    // own instead of falling back to white.
    const auto runs = ParseRichText("a<color=#FF0000>b<color=#00FF0080>c</color>d</color>e<x>", Color::White());
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[2].text, "c");
    // The last two of eight hex digits are the alpha: 0x80 is 128 of 255. The six-digit red above
    // gets alpha 1.
    EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
    // Unknown tags and stray closers stay as text.
    EXPECT_EQ(runs[4].text, "e<x>");
    // The known u tags vanish. The closer with no opener and the colour with only two digits are
    // not valid tags, so both survive.
    EXPECT_EQ(StripRichText("<u>go</u></color><color=#12>"), "go</color><color=#12>");
}

TEST_F(DrawingTest, VerticalLayoutStacksChildrenFromTheTop) {
    Canvas& canvas = MakeCanvas();
    GameObject& column = MakeBox(canvas.rectTransform(), "column", Vector2(0.0f), Vector2(200.0f, 300.0f));
    VerticalLayoutGroup& group = column.AddComponent<VerticalLayoutGroup>();
    // The first two values pad the sides and the last two the top and bottom.
    group.padding = RectOffset{10.0f, 10.0f, 5.0f, 5.0f};
    group.spacing = 4.0f;
    // Keeps the rows at their preferred 20, 30 and 40 units instead of stretching them over spare
    // height.
    group.childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject& row = CreateUiObject("row", GetRectTransform(column));
        row.AddComponent<LayoutElement>().preferredHeight = 20.0f + 10.0f * i;
        rows.push_back(GetRectTransform(row));
    }
    ContentSizeFitter& fitter = column.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Lays out at once, so the rectangles can be read without stepping a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*GetRectTransform(column));

    // The fitter replaces the height of 300 with the sum 108: rows of 90, two gaps of 4 and
    // padding of 10.
    EXPECT_FLOAT_EQ(GetRectTransform(column)->rect().height, 5 + 20 + 4 + 30 + 4 + 40 + 5);
    // Read after the rebuild, because shrinking the column can move its top edge.
    const float top = GetRectTransform(column)->GetWorldCorners()[1].y;
    EXPECT_FLOAT_EQ(rows[0]->GetWorldCorners()[1].y, top - 5.0f);
    // Top padding 5, first row 20 and one gap of 4 make 29.
    EXPECT_FLOAT_EQ(rows[1]->GetWorldCorners()[1].y, top - 29.0f);
    EXPECT_FLOAT_EQ(rows[2]->rect().height, 40.0f);
    // The rows name no width, so they fill the column inside its padding: 200 - 10 - 10 = 180.
    EXPECT_FLOAT_EQ(rows[2]->rect().width, 180.0f);
}

// A fitted horizontal group: widths add up along the row, the tallest child sets the height.
TEST_F(DrawingTest, HorizontalLayoutFitsItsRowOfChildren) {
    Canvas& canvas = MakeCanvas();
    GameObject& line = MakeBox(canvas.rectTransform(), "line", Vector2(0.0f), Vector2(10.0f, 10.0f));
    HorizontalLayoutGroup& group = line.AddComponent<HorizontalLayoutGroup>();
    group.padding = RectOffset{10.0f, 6.0f, 5.0f, 3.0f};
    group.spacing = 4.0f;
    for (int i = 0; i < 3; ++i) {
        LayoutElement& element = CreateUiObject("cell", GetRectTransform(line)).AddComponent<LayoutElement>();
        // Widths run 20, 30, 40 and preferred heights 30, 25, 20. The last cell's minimum of 35
        // beats its preferred 20 and makes it the tallest.
        element.preferredWidth = 20.0f + 10.0f * i;
        element.preferredHeight = 30.0f - 5.0f * i;
        element.minHeight = i == 2 ? 35.0f : 0.0f;  // the larger of min and preferred counts
    }
    ContentSizeFitter& fitter = line.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*GetRectTransform(line));

    // The 10 x 10 box grows to 114 x 43, fitted on both axes.
    EXPECT_FLOAT_EQ(GetRectTransform(line)->rect().width, 10 + 20 + 4 + 30 + 4 + 40 + 6);
    EXPECT_FLOAT_EQ(GetRectTransform(line)->rect().height, 5 + 35 + 3);
}

TEST_F(DrawingTest, TestScreenRespondsToClickSliderAndTextField) {
    UiTestScreen::Widgets& screen = UiTestScreen::Build();
    // Finds click targets from the laid-out rectangles, so the test does not depend on where the
    // screen places its widgets.
    auto centerOf = [](const Component& widget) {
        return RectTransformUtility::ScreenRect(*GetRectTransform(widget)).center();
    };
    Events().Click(centerOf(*screen.button), 0);
    EXPECT_EQ(screen.clicks, 1);
    EXPECT_EQ(screen.status->text(), "Clicked 1 time");

    const Rect slider = RectTransformUtility::ScreenRect(*GetRectTransform(*screen.slider));
    // One unit inside the right edge, so the press still hits the slider, yet the value must come
    // out as exactly 10.
    Events().Click(Vector2(slider.xMax() - 1.0f, slider.center().y), 0);
    EXPECT_EQ(screen.slider->value(), 10.0f);
    EXPECT_EQ(screen.sliderValue->text(), "10");

    // The click gives the field focus, which the typed text and the Return key need in order to
    // reach it.
    Events().Click(centerOf(*screen.inputField), 0);
    Events().SubmitText("hello");
    Events().SubmitKey(KeyCode::Return);
    EXPECT_EQ(screen.status->text(), "Entered: hello");
}

// A headless ImGui context: no renderer, just the font atlas and a display size.
class ImGuiDrawingTest : public UiFixture {
protected:
    // The order matters: the context must exist before its IO is touched, and the fonts must be
    // loaded before the atlas is built from them.
    void SetUp() override {
        UiFixture::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280.0f, 720.0f);
        // No settings file: runs must leave nothing behind.
        io.IniFilename = nullptr;
        io.DeltaTime = 1.0f / 60.0f;
        UiFonts::Load();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the pixels builds the font atlas. A renderer would normally do this, and
        // NewFrame needs a built atlas; the pixels themselves go unused.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    // Panels and the text measurer go while the ImGui context still exists. The font holder is
    // reset after the context, and the base fixture is torn down last, mirroring the set-up.
    void TearDown() override {
        ToolPanels::Reset();
        UiDraw::UninstallTextMeasurer();
        ImGui::DestroyContext();
        UiFonts::Reset();
        UiFixture::TearDown();
    }

    // Sums over all draw lists, since ImGui may split a frame into several.
    static int VertexCount(const ImDrawData& data) {
        int count = 0;
        for (int i = 0; i < data.CmdListsCount; ++i) {
            count += data.CmdLists[i]->VtxBuffer.Size;
        }
        return count;
    }
};

TEST_F(ImGuiDrawingTest, TestScreenProducesDrawCommandsWithTheTrueTypeFont) {
    EXPECT_TRUE(UiFonts::HasTrueTypeFont());
    UiTestScreen::Build();
    ImGui::NewFrame();
    UiDraw::DrawAll();
    ImGui::Render();
    const ImDrawData* const data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    // Background quads and text glyphs: many vertices.
    EXPECT_GT(VertexCount(*data), 200);
}

TEST_F(ImGuiDrawingTest, FontForPicksTheClosestLoadedSize) {
    // Sizes 16, 24 and 48 are loaded. 20 lies 4 away from both 16 and 24, and the larger wins; 100
    // and 10 fall outside the range and get the nearest end.
    EXPECT_FLOAT_EQ(UiFonts::FontFor(20.0f)->FontSize, 24.0f);
    EXPECT_FLOAT_EQ(UiFonts::FontFor(100.0f)->FontSize, 48.0f);
    EXPECT_FLOAT_EQ(UiFonts::FontFor(10.0f)->FontSize, 16.0f);
}

TEST_F(ImGuiDrawingTest, ToolPanelButtonClickRaisesItsEvent) {
    auto panel = ToolPanels::Add("Tools");
    panel->initialPosition = Vector2(0.0f, 0.0f);
    ToolSlider& slider = panel->Add<ToolSlider>("Speed", 0.0f, 4.0f);
    slider.wholeNumbers = true;
    // Whole numbers are already switched on, so 2.6 is rounded to 3 as it is stored.
    slider.SetValueWithoutNotify(2.6f);
    EXPECT_EQ(slider.value, 3.0f);

    // Reads back where ImGui put the element drawn before it.
    struct ItemProbe : ToolElement {
        // Off the panel, so the mouse touches nothing until the probe has been drawn once.
        ImVec2 center{-1.0f, -1.0f};
        void Draw() override {
            // ImGui reports the rectangle of the last item submitted, whatever it was.
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            center = ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        }
    };
    auto probe = std::make_shared<ItemProbe>();
    ToolButton& button = panel->Add<ToolButton>("Run");
    // Must come straight after the button, or the probe would measure another element.
    panel->Add(probe);
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    ImGuiIO& io = ImGui::GetIO();
    // Two frames to lay the new window out, then press and release over the button.
    const bool pressed[] = {false, false, true, false, false};
    for (const bool down : pressed) {
        // Set before NewFrame, which reads the input, so it uses the centre measured in the
        // previous frame. The third frame presses, the fourth releases and raises the click, and
        // the fifth shows that it is not raised again.
        io.MousePos = probe->center;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ToolPanels::DrawAll();
        ImGui::Render();
    }
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace UiTest

namespace UiTest {

// Texts between pictures join one draw command; a text over a picture stays after it.
TEST_F(ImGuiDrawingTest, PrimitivesThatDoNotOverlapShareCommandsAndOverlapsKeepTheirOrder) {
    Canvas& canvas = MakeCanvas();
    const auto picture = [&canvas](const char* name, const Vector2& at) {
        GameObject& object = MakeBox(canvas.rectTransform(), name, at, Vector2(80.0f));
        auto texture = std::make_shared<Texture2D>(2, 2);
        object.AddComponent<Image>().SetSprite(Sprite::Create(texture));
        return texture->id();
    };
    // The object's name doubles as the text it shows.
    const auto label = [&canvas](const char* name, const Vector2& at) {
        GameObject& object = MakeBox(canvas.rectTransform(), name, at, Vector2(80.0f));
        object.AddComponent<Text>().SetText(name);
    };
    // Painted in this order: text, picture, text, picture, text, and a text over the second.
    label("one", Vector2(-400.0f, 200.0f));
    const std::uint64_t first = picture("first", Vector2(-400.0f, 0.0f));
    label("two", Vector2(0.0f, 200.0f));
    const std::uint64_t second = picture("second", Vector2(400.0f, 0.0f));
    label("three", Vector2(0.0f, -200.0f));
    // Lies on the second picture's box, so moving it into an earlier command would paint it
    // underneath.
    label("over", Vector2(400.0f, 0.0f));

    ImGui::NewFrame();
    UiDraw::DrawCanvases();
    ImGui::Render();
    std::vector<ImTextureID> textures;
    const ImDrawData* const data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (const ImDrawCmd& command : data->CmdLists[i]->CmdBuffer) {
            // ImGui can leave commands that draw nothing; these are not counted.
            if (command.ElemCount > 0) {
                textures.push_back(command.TextureId);
            }
        }
    }
    // Text samples the font atlas, so this id marks the text commands.
    const ImTextureID font = ImGui::GetIO().Fonts->TexID;
    const auto id = [](const std::uint64_t handle) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(handle)); };
    // Six primitives become four commands. The first three texts overlap no picture and share one,
    // each picture needs its own texture, and the text over the second picture stays last.
    EXPECT_THAT(textures, ::testing::ElementsAre(font, id(first), id(second), font));
}

}  // namespace UiTest
