// The layout checks of the screen tests find what they are meant to: each broken layout
// below is reported, and the sound one is not.
#include "render_fixture.h"
#include "ui_layout_checks.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

#include <functional>

namespace Velmora::Apps::Testing {

namespace {

using Platform::GameObject;
using Platform::Vector2;

// Builds small UI trees under one canvas and runs CheckUiLayout on them. The helpers are public
// because the lambdas of the broken cases are not members and call them from outside.
class UiLayoutChecksTest : public RenderFixture {
public:
    void SetUp() override {
        RenderFixture::SetUp();
        root = &GameObject::Create(*scene, "Canvas");
        auto& canvas = root->AddComponent<Platform::Canvas>();
        // Positions are offsets from the parent's centre with y upwards, so directly under the
        // canvas the screen spans -135 to 135 across and -240 to 240 up.
        canvas.SetReferenceResolution({270, 480});  // one canvas unit is one pixel
        root->AddComponent<Platform::RectTransform>();
    }

    GameObject& Element(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& o = GameObject::Create(*scene, name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rect = o.AddComponent<Platform::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }
    // Alpha 1 passes both limits of the checker, 0.9 for opaque and 0.3 for a backing. A panel can
    // therefore hide a label that is not its child and must contain one that is.
    GameObject& Panel(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& o = Element(parent, name, position, size);
        o.AddComponent<Platform::Image>().SetColor({0.1f, 0.1f, 0.2f, 1});
        return o;
    }
    GameObject& Label(GameObject& parent, const std::string& text, Vector2 position, Vector2 size) {
        GameObject& o = Element(parent, "Label", position, size);
        auto& label = o.AddComponent<Platform::TextLabel>();
        label.SetText(text);
        label.SetFontSize(20);
        return o;
    }
    // Being a panel too, a button is the nearest backing of its own label, so that label must stay
    // inside it.
    GameObject& ButtonAt(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& o = Panel(parent, name, position, size);
        o.AddComponent<Platform::Button>();
        return o;
    }

    // Takes screen pixels counted from the bottom left corner, unlike the centred positions the
    // helpers take.
    void SetSafeArea(const Platform::Rect& r) { screen.SetSafeArea(r); }
    UiLayoutReport Check() { return CheckUiLayout(scenes, screen, renderer->GetFont(), renderer->IconFont()); }

    GameObject* root = nullptr;
};

TEST_F(UiLayoutChecksTest, ASoundLayoutHasNoProblems) {
    GameObject& panel = Panel(*root, "Panel", {0, 0}, {240, 300});
    Label(panel, "TITLE", {0, 100}, {200, 40});
    GameObject& ok = ButtonAt(panel, "Ok", {0, -80}, {160, 60});
    Label(ok, "OK", {0, 0}, {150, 50});
    const UiLayoutReport report = Check();
    // The counts prove that the checker saw the elements; a walk that found nothing would report
    // no problems either.
    EXPECT_EQ(report.labels, 2);
    EXPECT_EQ(report.buttons, 1);
    EXPECT_TRUE(report.problems.empty()) << report.Text();
}

struct BrokenLayout {
    const char* name;
    const char* expected;  // a word of the problem reported
    std::function<void(UiLayoutChecksTest&, GameObject& root)> build;
};

// The fixture is not a parameterised one by itself, so the parameter interface is added beside it
// to make GetParam() available.
class BrokenLayoutTest : public UiLayoutChecksTest, public ::testing::WithParamInterface<BrokenLayout> {};

TEST_P(BrokenLayoutTest, IsReported) {
    GetParam().build(*this, *root);
    const UiLayoutReport report = Check();
    ASSERT_FALSE(report.problems.empty()) << GetParam().name;
    // Only the expected phrase has to be there; a layout may cause other problems as well.
    EXPECT_NE(report.Text().find(GetParam().expected), std::string::npos) << report.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLayoutTest,
    ::testing::Values(
        BrokenLayout{"CounterCutOffAtTheRight", "leaves the screen",
                     [](UiLayoutChecksTest& t, GameObject& r) { t.Label(r, "$1,250", {120, 200}, {100, 40}); }},
        BrokenLayout{"PriceWiderThanItsBox", "wider than its box",
                     [](UiLayoutChecksTest& t, GameObject& r) { t.Label(r, "$1,234,567,890", {0, 0}, {60, 40}); }},
        BrokenLayout{"TextOutOfItsPanel", "leaves its backing",
                     [](UiLayoutChecksTest& t, GameObject& r) {
                         GameObject& p = t.Panel(r, "Panel", {0, 0}, {100, 100});
                         // The label's box spans 55 to 85 while the panel ends at 50, so the text
                         // lies wholly above it.
                         t.Label(p, "LEVEL", {0, 70}, {90, 30});
                     }},
        BrokenLayout{"LabelUnderALaterSquare", "is covered by",
                     [](UiLayoutChecksTest& t, GameObject& r) {
                         t.Label(r, "LUCK", {0, 0}, {120, 40});
                         // The square is added after the label, so it is drawn over it. It is a
                         // sibling, since a label's own ancestors are never counted as covering
                         // it.
                         t.Panel(r, "Square", {0, 0}, {100, 100});
                     }},
        BrokenLayout{"ButtonUnderTheNotch", "leaves the safe area",
                     [](UiLayoutChecksTest& t, GameObject& r) {
                         t.SetSafeArea({0, 0, 270, 440});
                         // The button spans 190 to 240, which is 430 to 480 in screen pixels and
                         // so passes the safe area's top at 440.
                         t.ButtonAt(r, "Settings", {-100, 215}, {50, 50});
                     }},
        BrokenLayout{"ButtonsOnTopOfEachOther", "overlaps button",
                     [](UiLayoutChecksTest& t, GameObject& r) {
                         t.ButtonAt(r, "Claim", {0, 0}, {120, 60});
                         // The buttons span -30 to 30 and 0 to 60, so they share 120 by 30 pixels,
                         // far over the limit of 1. They are siblings because a button inside
                         // another is not compared with it.
                         t.ButtonAt(r, "LoseIt", {0, 30}, {120, 60});
                     }}),
    [](const ::testing::TestParamInfo<BrokenLayout>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace Velmora::Apps::Testing
