// The UI canvases: image rects, colours, fills, sorting order, labels and camera views.
#include "render_fixture.h"

#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Velmora::Apps::Testing {

using namespace Platform;

class UiRenderTest : public RenderFixture {
protected:
    // A root canvas laid out in screen pixels (reference resolution = the screen).
    Canvas& AddCanvas(int sortingOrder) {
        GameObject& go = GameObject::Create(*scene, "Canvas");
        go.AddComponent<RectTransform>();
        Canvas& c = go.AddComponent<Canvas>();
        c.SetReferenceResolution({static_cast<float>(W), static_cast<float>(H)});
        c.SetSortingOrder(sortingOrder);
        return c;
    }
    // An element anchored at the bottom-left corner: its rect is exactly (x, y, w, h).
    GameObject& AddElement(Canvas& canvas, float x, float y, float w, float h) {
        GameObject& go = GameObject::Create(canvas.GetTransform(), "Element");
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({w, h});
        rect.SetAnchoredPosition({x, y});
        return go;
    }
};

TEST_F(UiRenderTest, ImageFillsItsRectWithItsColourOverTheSky) {
    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 40, 100, 80, 60).AddComponent<Image>().SetColor({0.1f, 0.8f, 0.2f, 1});
    const Picture p = Draw();
    EXPECT_EQ(p.Count(42, 102, 76, 56, Greenish), 76 * 56);
    EXPECT_EQ(p.Count(0, 0, W, 98, Greenish), 0);
    EXPECT_EQ(p.Count(122, 0, W - 122, H, Greenish), 0);
}

TEST_F(UiRenderTest, HalfTransparentImageBlendsWithWhatIsBehind) {
    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 0, 0, W, H).AddComponent<Image>().SetColor({1, 1, 1, 1});
    AddElement(canvas, 50, 50, 100, 100).AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
    const Rgb c = Draw().At(100, 100);
    EXPECT_NEAR(c.r, 128, 6);
    EXPECT_NEAR(c.g, 128, 6);
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    // Which of the four quadrants of the rect (bottom-left, bottom-right, top-left, top-right) show.
    bool bl, br, tl, tr;
};

class FillTest : public UiRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FillAmountShowsThePartAlongItsMethod) {
    const FillCase c = GetParam();
    Canvas& canvas = AddCanvas(0);
    Image& image = AddElement(canvas, 35, 140, 200, 200).AddComponent<Image>();
    image.SetColor({0.1f, 0.8f, 0.2f, 1});
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
    const Picture p = Draw();
    // Sample the middle of each quadrant.
    auto shows = [&](int qx, int qy) { return Greenish(p.At(35 + 50 + qx * 100, 140 + 50 + qy * 100)); };
    EXPECT_EQ(shows(0, 0), c.bl) << c.name << " bottom-left";
    EXPECT_EQ(shows(1, 0), c.br) << c.name << " bottom-right";
    EXPECT_EQ(shows(0, 1), c.tl) << c.name << " top-left";
    EXPECT_EQ(shows(1, 1), c.tr) << c.name << " top-right";
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(FillCase{"horizontal_from_left", FillMethod::Horizontal, 0, 0.5f, true, false, true, false},
                      FillCase{"horizontal_from_right", FillMethod::Horizontal, 1, 0.5f, false, true, false, true},
                      FillCase{"vertical_from_bottom", FillMethod::Vertical, 0, 0.5f, true, true, false, false},
                      FillCase{"vertical_from_top", FillMethod::Vertical, 1, 0.5f, false, false, true, true},
                      // Clockwise from the top: a quarter covers the top-right quadrant only.
                      FillCase{"radial_from_top_quarter", FillMethod::Radial360, 2, 0.25f, false, false, false, true},
                      FillCase{"radial_from_top_three_quarters", FillMethod::Radial360, 2, 0.75f, true, true, false, true},
                      FillCase{"empty", FillMethod::Horizontal, 0, 0.0f, false, false, false, false},
                      FillCase{"full_radial", FillMethod::Radial360, 0, 1.0f, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A popup's canvas has the higher sorting order: it covers the scene's canvas even
// when it comes first in the hierarchy.
TEST_F(UiRenderTest, HigherSortingOrderDrawsOnTopWhateverTheHierarchy) {
    Canvas& popup = AddCanvas(10);
    Canvas& sceneCanvas = AddCanvas(0);
    AddElement(popup, 50, 50, 100, 100).AddComponent<Image>().SetColor({0.9f, 0.1f, 0.1f, 1});
    AddElement(sceneCanvas, 50, 50, 100, 100).AddComponent<Image>().SetColor({0.1f, 0.2f, 0.95f, 1});
    EXPECT_TRUE(Reddish(Draw().At(100, 100)));
    popup.SetSortingOrder(-1);
    EXPECT_TRUE(Bluish(Draw().At(100, 100)));
}

TEST_F(UiRenderTest, DisabledCanvasOrImageDrawsNothing) {
    Canvas& canvas = AddCanvas(0);
    Image& image = AddElement(canvas, 50, 50, 100, 100).AddComponent<Image>();
    image.SetColor({0.9f, 0.1f, 0.1f, 1});
    canvas.SetEnabled(false);
    EXPECT_FALSE(Reddish(Draw().At(100, 100)));
    canvas.SetEnabled(true);
    image.SetEnabled(false);
    EXPECT_FALSE(Reddish(Draw().At(100, 100)));
}

TEST_F(UiRenderTest, SpriteWithoutAFileDrawsAsAPlainColourRect) {
    Canvas& canvas = AddCanvas(0);
    Image& image = AddElement(canvas, 50, 50, 100, 100).AddComponent<Image>();
    image.SetColor({0.9f, 0.1f, 0.1f, 1});
    image.SetSprite("UI/NoSuchSprite");
    EXPECT_EQ(Draw().Count(52, 52, 96, 96, Reddish), 96 * 96);
}

// Text shows inside its label's rect in the label's colour, and nowhere else.
TEST_F(UiRenderTest, LabelTextIsDrawnInsideItsRect) {
    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 0, 0, W, H).AddComponent<Image>().SetColor({0.1f, 0.1f, 0.3f, 1});
    GameObject& go = AddElement(canvas, 20, 300, 230, 60);
    TextLabel& label = go.AddComponent<TextLabel>();
    label.SetText("LEVEL 12");
    label.SetFontSize(40);
    label.SetColor({1, 1, 1, 1});
    const Picture p = Draw();
    p.Save("label.png");
    const int inside = p.Count(20, 300, 230, 60, NearWhite);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(p.Count(0, 0, W, 295, NearWhite) + p.Count(0, 365, W, H - 365, NearWhite), 0);
    // Left-aligned rich text starts at the left edge; centred text does not.
    label.SetText("<align=left>LEVEL 12");
    const Picture left = Draw();
    EXPECT_GT(left.Count(20, 300, 30, 60, NearWhite), 20);
    EXPECT_EQ(p.Count(20, 300, 30, 60, NearWhite), 0);
}

TEST_F(UiRenderTest, RichTextLineBreaksStackLinesAndSizeScalesGlyphs) {
    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 0, 0, W, H).AddComponent<Image>().SetColor({0.1f, 0.1f, 0.3f, 1});
    TextLabel& label = AddElement(canvas, 20, 200, 230, 200).AddComponent<TextLabel>();
    label.SetFontSize(30);
    label.SetText("TOP\nBOTTOM");
    const Picture two = Draw();
    EXPECT_GT(two.Count(20, 300, 230, 40, NearWhite), 30);  // upper half of the block
    EXPECT_GT(two.Count(20, 260, 230, 40, NearWhite), 30);  // lower half
    label.SetText("<size=60>BIG</size>");
    const int big = Draw().Count(20, 200, 230, 200, NearWhite);
    label.SetText("BIG");
    const int small = Draw().Count(20, 200, 230, 200, NearWhite);
    EXPECT_GT(big, small * 3);
}

}  // namespace Velmora::Apps::Testing

namespace Velmora::Apps::Testing {

// Icons come from the icon font (Debian's fonts-font-awesome), in a label's text as a
// private-use character or as an image's "Icons/<name>" sprite, tinted by its colour.
TEST_F(UiRenderTest, IconsDrawFromTheIconFontInLabelsAndImages) {
    if (!renderer->IconFont()) GTEST_SKIP() << "no icon font on this machine (fonts-font-awesome)";
    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 0, 0, W, H).AddComponent<Image>().SetColor({0.1f, 0.1f, 0.3f, 1});
    TextLabel& label = AddElement(canvas, 20, 300, 100, 100).AddComponent<TextLabel>();
    label.SetFontSize(80);
    label.SetText("\uf013");  // the settings gear
    Image& image = AddElement(canvas, 140, 300, 100, 100).AddComponent<Image>();
    image.SetSprite("Icons/gear");
    image.SetColor({0.1f, 0.9f, 0.2f, 1});
    const Picture p = Draw();
    p.Save("icons.png");
    // A gear: ink over much of its box, yet its hub and the corners stay clear.
    const int labelInk = p.Count(20, 300, 100, 100, NearWhite);
    EXPECT_GT(labelInk, 1500);
    EXPECT_LT(labelInk, 8000);
    const int imageInk = p.Count(140, 300, 100, 100, Greenish);
    EXPECT_GT(imageInk, 2500);
    EXPECT_LT(imageInk, 9000);
    EXPECT_FALSE(Greenish(p.At(190, 350))) << "the gear's hub is filled";
    EXPECT_FALSE(Greenish(p.At(142, 302)));
    // A character the icon set does not have draws nothing, and no stand-in glyph either.
    label.SetText("\uf8ff");
    EXPECT_EQ(Draw().Count(20, 300, 100, 100, NearWhite), 0);
}

// A label with an outline stays readable on a backing of its own colour.
TEST_F(UiRenderTest, OutlinedLabelReadsOnABackingOfItsOwnColour) {
    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 0, 0, W, H).AddComponent<Image>().SetColor({1, 1, 1, 1});
    TextLabel& label = AddElement(canvas, 20, 300, 230, 60).AddComponent<TextLabel>();
    label.SetText("$1,500");
    label.SetFontSize(40);
    auto dark = [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 100; };
    EXPECT_EQ(Draw().Count(20, 300, 230, 60, dark), 0) << "white on white should leave nothing to see";
    label.SetOutlineWidth(3);
    EXPECT_GT(Draw().Count(20, 300, 230, 60, dark), 300);
}

// A camera image shows a second camera's view inside its rect only, over the elements
// drawn before it and under those drawn after; the main view around it is untouched.
TEST_F(UiRenderTest, CameraImageShowsItsCameraInsideItsRectBetweenTheElements) {
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, 1}, {0, 0, 6}, {8, 8, 1});  // red fills the main view
    AddMesh(PrimitiveMesh::Box, {0.1f, 0.8f, 0.2f, 1}, {0, -500, 6}, {1, 1, 1});  // green, seen only by the preview
    GameObject& previewGo = GameObject::Create(*scene, "Preview");
    previewGo.GetTransform().SetLocalPosition({0, -500, 0});
    Camera& preview = previewGo.AddComponent<Camera>();
    preview.SetFieldOfView(40);

    Canvas& canvas = AddCanvas(0);
    AddElement(canvas, 20, 200, 230, 200).AddComponent<Image>().SetColor({0, 0, 0, 1});  // under the view
    CameraImage& view = AddElement(canvas, 40, 220, 190, 160).AddComponent<CameraImage>();
    AddElement(canvas, 40, 220, 190, 12).AddComponent<Image>().SetColor({0.1f, 0.1f, 0.9f, 1});  // over its edge

    EXPECT_FALSE(view.Shows()) << "no camera";
    Picture p = Draw();
    EXPECT_EQ(p.Count(40, 232, 190, 148, Greenish), 0);

    view.SetCamera(&preview);
    ASSERT_TRUE(view.Shows());
    p = Draw();
    p.Save("camera_image.png");
    const int inside = p.Count(40, 232, 190, 148, Greenish);
    EXPECT_GT(inside, 500) << "the preview's box in the window";
    EXPECT_EQ(p.Count(40, 232, 190, 148, Reddish), 0) << "nothing of the main view in the window";
    EXPECT_EQ(p.Count(40, 232, 190, 148, [](Rgb c) { return c.r < 20 && c.g < 20 && c.b < 20; }), 0)
        << "the view covers the black image under it";
    EXPECT_GT(p.Count(40, 220, 190, 12, Bluish), 190 * 12 - 40) << "the bar drawn after it lies on top";
    EXPECT_EQ(p.Count(0, 0, W, 200, Greenish), 0) << "the view stays inside its rect";
    EXPECT_GT(p.Count(0, 0, W, 100, Reddish), W * 50) << "the main view goes on around it";

    preview.SetEnabled(false);
    EXPECT_FALSE(view.Shows());
    EXPECT_EQ(Draw().Count(40, 232, 190, 148, Greenish), 0) << "a camera that is off shows nothing";
}

}  // namespace Velmora::Apps::Testing
