/*
 * Checks where UI elements land on the screen, which of them takes a touch, how buttons report
 * clicks, and how rich text is split into runs. The layout, touch and button tests share one
 * fixture: a reference canvas, a screen of half its size, and a hit tester built from the scene
 * and the screen. They place elements in canvas units and compare against rects and touch points
 * in screen pixels, with y growing upwards. The rich text tests need no fixture; they call the
 * parser directly on short strings.
 */
#include "platform/camera/screen.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_element_rect.h"
#include "platform/ui/ui_hit_tester.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velmora::Platform;
using Kind = RichTextRun::Kind;

namespace {

// A 1080×1920 reference canvas on a 540×960 screen (scale 0.5).
struct UiFixture {
    // Members are set up in the order they are declared: scenes and screen come first because
    // canvasObject is created in the one and hits is built from both.
    SceneSystem scenes;
    Screen screen{540, 960, 326};
    GameObject& canvasObject = GameObject::Create(scenes.ActiveScene(), "SceneCanvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    UiHitTester hits{scenes, screen};
    UiFixture() { canvasObject.AddComponent<RectTransform>(); }

    // Both anchors are the same point, so the size given is the element's whole size, in canvas
    // units that halve on this screen. A test that wants stretching sets the maximum anchor
    // afterwards and passes a size of zero.
    GameObject& Element(Transform& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject& o = GameObject::Create(parent, name);
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(anchor);
        r.SetAnchorMax(anchor);
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
        return o;
    }
};

}  // namespace

TEST(RectTransformLayout, AnchorsPivotAndScaleGiveTheScreenRect) {
    UiFixture f;
    // Bottom-right corner, pivot at its own bottom-right, 200×100 canvas units in from the edge.
    GameObject& corner = f.Element(f.canvasObject.GetTransform(), "Corner", {1, 0}, {-20, 40}, {200, 100});
    corner.GetComponent<RectTransform>()->SetPivot({1, 0});
    // The anchor is the screen point (540, 0). The offset (-20, 40) halves to (-10, 20), putting
    // the pivot at (530, 20); the 100×50 box reaches left and up from there, to x = 430.
    EXPECT_EQ(corner.GetComponent<RectTransform>()->ScreenRect(f.screen), (Rect{430, 20, 100, 50}));

    // Stretched over the top half, then a centred child scaled by 2 through the transform.
    GameObject& top = f.Element(f.canvasObject.GetTransform(), "Top", {0, 0.5f}, {0, 0}, {0, 0});
    top.GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    EXPECT_EQ(top.GetComponent<RectTransform>()->ScreenRect(f.screen), (Rect{0, 480, 540, 480}));
    GameObject& child = f.Element(top.GetTransform(), "Child", {0.5f, 0.5f}, {100, 0}, {100, 100});
    child.GetTransform().SetLocalScale({2, 2, 1});
    // The parent's centre is (270, 720) and the offset of 100 units adds 50 pixels. The scale
    // doubles the 50-pixel box to 100 about its pivot without doubling the offset.
    EXPECT_EQ(child.GetComponent<RectTransform>()->ScreenRect(f.screen), (Rect{270 + 50 - 50, 720 - 50, 100, 100}));
}

TEST(RectTransformLayout, SafeAreaAnchorsCoverTheSafeArea) {
    UiFixture f;
    f.screen.SetSafeArea({0, 60, 540, 840});
    const Rect safe = f.screen.SafeArea();
    GameObject& view = f.Element(f.canvasObject.GetTransform(), "View", {0, 0}, {0, 0}, {0, 0});
    auto* r = view.GetComponent<RectTransform>();
    // The safe area's y runs from 60 to 900, so the anchors become 0.0625 and 0.9375 of the
    // height. With a size of zero the view fills exactly the space between them.
    r->SetAnchorMin(safe.Min() / Vector2{540, 960});
    r->SetAnchorMax(safe.Max() / Vector2{540, 960});
    const Rect got = r->ScreenRect(f.screen);
    EXPECT_NEAR(got.y, 60, 1e-3f);
    EXPECT_NEAR(got.height, 840, 1e-3f);
}

TEST(UiHitTesting, TopMostInteractiveElementWins) {
    UiFixture f;
    Transform& root = f.canvasObject.GetTransform();
    // On screen the backdrop covers x 70 to 470 and y 280 to 680; the button made next covers x
    // 220 to 320. The point at x = 420 thus hits only the backdrop, and (5, 5) hits nothing.
    GameObject& back = f.Element(root, "Backdrop", {0.5f, 0.5f}, {0, 0}, {800, 800});
    back.AddComponent<Image>();
    GameObject& play = f.Element(root, "PlayButton", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Button& button = play.AddComponent<Button>();
    GameObject& deco = f.Element(root, "Sparkle", {0.5f, 0.5f}, {0, 0}, {50, 50});
    deco.AddComponent<Image>().SetRaycastTarget(false);  // decoration never takes touches

    const Vector2 centre{270, 480};
    // The sparkle is created last and lies over this point, so it would win if it took touches.
    EXPECT_EQ(f.hits.Raycast(centre).button, &button);
    EXPECT_EQ(f.hits.Raycast({270 + 150, 480}).element, back.GetComponent<Image>());  // off the button, on the backdrop
    EXPECT_FALSE(f.hits.IsOverUi({5, 5}));

    button.SetInteractable(false);
    // A button that is not interactable does not swallow the touch; it falls through to what lies
    // behind.
    EXPECT_EQ(f.hits.Raycast(centre).element, back.GetComponent<Image>());
    button.SetInteractable(true);

    // A popup canvas on top blocks the button with its dimming background.
    GameObject& popupCanvas = GameObject::Create(f.scenes.ActiveScene(), "PopupCanvas");
    popupCanvas.AddComponent<Canvas>().SetSortingOrder(10);
    popupCanvas.AddComponent<RectTransform>();
    GameObject& dim = f.Element(popupCanvas.GetTransform(), "Background", {0, 0}, {0, 0}, {0, 0});
    dim.GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    Image& dimImage = dim.AddComponent<Image>();
    EXPECT_EQ(f.hits.Raycast(centre).element, &dimImage);
    dimImage.SetEnabled(false);
    EXPECT_EQ(f.hits.Raycast(centre).button, &button);
    // Turning the canvas off takes away its elements too: button and backdrop both cover this
    // point, yet nothing is hit.
    f.canvas.SetEnabled(false);
    EXPECT_FALSE(f.hits.IsOverUi(centre));
}

// A popup canvas's dimming image sits on the canvas itself, with no rect transform: it is
// drawn over the whole screen, so it must take a touch anywhere on it.
TEST(UiHitTesting, ARootCanvasWithoutARectTransformTakesTouchesOverTheWholeScreen) {
    UiFixture f;
    GameObject& play = f.Element(f.canvasObject.GetTransform(), "PlayButton", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Button& button = play.AddComponent<Button>();
    GameObject& popupCanvas = GameObject::Create(f.scenes.ActiveScene(), "PopupCanvas");
    popupCanvas.AddComponent<Canvas>().SetSortingOrder(10);
    Image& dim = popupCanvas.AddComponent<Image>();
    EXPECT_EQ(UiElementRect(popupCanvas, f.screen), (Rect{0, 0, 540, 960}));
    // One point in the middle, two a pixel from opposite corners and one near the left edge: a
    // smaller default rect would miss some of them.
    for (const Vector2 p : {Vector2{270, 480}, Vector2{1, 1}, Vector2{539, 959}, Vector2{20, 900}})
        EXPECT_EQ(f.hits.Raycast(p).element, &dim) << p.x << "," << p.y;
    dim.SetEnabled(false);
    EXPECT_EQ(f.hits.Raycast({270, 480}).button, &button) << "no dimming, no blocking";
}

// The hit test takes an element's rect from the same rule the renderer draws it by, for
// every kind of element: with a rect transform, without one under a rect, a root canvas.
TEST(UiHitTesting, EveryElementTakesTouchesExactlyInTheRectItIsDrawnIn) {
    UiFixture f;
    Transform& root = f.canvasObject.GetTransform();
    GameObject& panel = f.Element(root, "Panel", {0.25f, 0.75f}, {10, -20}, {300, 200});
    panel.AddComponent<Image>();
    GameObject& badge = GameObject::Create(panel.GetTransform(), "Badge");  // no rect transform
    badge.GetTransform().SetLocalPosition({60, 30, 0});
    badge.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    badge.AddComponent<Image>();
    GameObject& overlay = GameObject::Create(f.scenes.ActiveScene(), "Overlay");
    overlay.AddComponent<Canvas>().SetSortingOrder(5);
    GameObject& corner = GameObject::Create(overlay.GetTransform(), "Corner");  // no rect, under a bare canvas
    corner.GetTransform().SetLocalPosition({-200, -400, 0});
    corner.AddComponent<Image>();

    const GameObject* elements[] = {&corner, &badge, &panel};  // top-most first
    // Samples every 12 pixels, 80 rows of 45 points, so overlaps and empty space are visited as
    // well as the elements.
    for (float y = 2; y < 960; y += 12)
        for (float x = 2; x < 540; x += 12) {
            const Vector2 p{x, y};
            // Stays null where no rect contains the point, which makes the test demand a miss
            // there.
            const Component* expected = nullptr;
            for (const GameObject* e : elements)
                if (UiElementRect(*e, f.screen).Contains(p)) {
                    expected = e->GetComponent<Image>();
                    break;
                }
            ASSERT_EQ(f.hits.Raycast(p).element, expected) << x << "," << y;
        }
    const Rect badgeRect = UiElementRect(badge, f.screen);
    EXPECT_FLOAT_EQ(badgeRect.width, 100 * 0.5f * 1.5f) << "100 canvas units, canvas and local scale";
}

TEST(UiButtons, ClickRunsHandlersOnlyWhenInteractable) {
    UiFixture f;
    GameObject& o = f.Element(f.canvasObject.GetTransform(), "Settings", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Button& b = o.AddComponent<Button>();
    int clicks = 0;
    b.OnClick.Add([&] { ++clicks; });
    EXPECT_TRUE(f.hits.ClickAt({270, 480}));
    b.SetInteractable(false);
    // Click is called directly, without the hit tester, so the button itself has to refuse. The
    // same holds below for an inactive object.
    EXPECT_FALSE(b.Click());
    b.SetInteractable(true);
    o.SetActive(false);
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(clicks, 1);
}

TEST(RichTextParsing, InlineSprite) {
    // A sprite run carries the sprite's name as its text, and the space after the tag is kept in
    // the next run.
    const auto runs = RichText::Parse("x<sprite name=\"coin\"> 12");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_EQ(runs[1].kind, Kind::Sprite);
    EXPECT_EQ(runs[1].text, "coin");
    EXPECT_EQ(runs[2].text, " 12");
    EXPECT_EQ(RichText::Parse("<sprite name=coin>")[0].text, "coin");
}

TEST(RichTextParsing, SwitchLineWithAlignmentsAndZeroLineHeight) {
    // Four tags and a newline yield just three runs: tags set the state of what follows and make
    // no run themselves. The default is Center, so Left can only come from the tag.
    const auto runs = RichText::Parse("<align=left><line-height=0>Sounds\n<align=right><line-height=0>ON", TextAlignment::Center);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].kind, Kind::Text);
    EXPECT_EQ(runs[0].text, "Sounds");
    EXPECT_EQ(runs[0].alignment, TextAlignment::Left);
    EXPECT_EQ(runs[1].kind, Kind::LineBreak);
    // The break carries line height 0: the next line is drawn on the same baseline.
    EXPECT_EQ(runs[1].lineHeightUnit, RichTextRun::LengthUnit::Units);
    EXPECT_EQ(runs[1].lineHeight, 0.0f);
    EXPECT_EQ(runs[2].text, "ON");
    EXPECT_EQ(runs[2].alignment, TextAlignment::Right);

    const auto brief = RichText::Parse("<align=left>a<line-height=0>\n<align=right>b");
    ASSERT_EQ(brief.size(), 3u);
    EXPECT_EQ(brief[0].text, "a");
    EXPECT_EQ(brief[1].lineHeightUnit, RichTextRun::LengthUnit::Units);
    EXPECT_EQ(brief[2].text, "b");
    EXPECT_EQ(brief[2].alignment, TextAlignment::Right);
}

TEST(RichTextParsing, UnknownTagsStayTextAndPlainTextDropsTags) {
    const struct { const char* in; const char* plain; } cases[] = {
        {"<b>bold</b>", "<b>bold</b>"},
        {"<color=#FF0000>red</color> 3 < 4", "red 3 < 4"},
        {"<align=middle>x", "<align=middle>x"},
        {"$<sprite name=\"coin\">10k", "$10k"},
        {"<size=120%>big</size>", "big"},
    };
    // Unknown tags such as b and the alignment middle survive whole, closing tag included; known
    // ones vanish, and a sprite leaves no text. A lone less-than sign is ordinary text.
    for (const auto& c : cases) EXPECT_EQ(RichText::PlainText(c.in), c.plain) << c.in;
    EXPECT_TRUE(RichText::Parse("<color=#FF0000>red")[0].hasColor);
}

// Sizes no label can have stay text, as an unknown tag does, instead of reaching the
// renderer as an infinite size or line height.
TEST(RichTextParsing, ANumberThatIsNotFiniteLeavesItsTagAsText) {
    // Sixty fives, about 5.6e59, fit a double but not a float, whose largest value is about
    // 3.4e38. The 1e39 below is beyond it in the same way.
    const std::string huge = "<line-height=" + std::string(60, '5') + ">x";
    for (const std::string& text : {huge, std::string("<size=1e39>x"), std::string("<size=nan>x"),
                                    std::string("<line-height=inf%>x"), std::string("<size=-1e39em>x")}) {
        EXPECT_EQ(RichText::PlainText(text), text);
        for (const auto& run : RichText::Parse(text)) {
            EXPECT_TRUE(std::isfinite(run.size) && std::isfinite(run.lineHeight)) << text;
            EXPECT_EQ(run.text, text);
        }
    }
    EXPECT_EQ(RichText::Parse("<size=1e38>x")[0].size, 1e38f);  // large but finite is still a size
}

TEST(UiButtons, AFingersTapThatPressesAButtonIsAnnouncedOnce) {
    UiFixture f;
    GameObject& o = f.Element(f.canvasObject.GetTransform(), "Settings", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Button& b = o.AddComponent<Button>();
    int announced = 0;
    f.hits.ButtonClicked.Add([&] { ++announced; });
    EXPECT_TRUE(f.hits.ClickAt({270, 480}));
    EXPECT_FALSE(f.hits.ClickAt({10, 10})) << "beside the button";
    b.SetInteractable(false);
    EXPECT_FALSE(f.hits.ClickAt({270, 480}));
    b.SetInteractable(true);
    // A click handler that takes its own button away still counts as a press.
    b.OnClick.Add([&] { Object::DestroyImmediate(&o); });
    // The handler destroys the button while its click is still being handled, so the result and
    // the announcement cannot depend on the button afterwards. o and b dangle from here on.
    EXPECT_TRUE(f.hits.ClickAt({270, 480}));
    EXPECT_EQ(announced, 2);
}
