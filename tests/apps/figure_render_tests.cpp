// The shaped figures of assets/Figures, drawn: each one shows up as a figure of its own
// colours, and its clips move it (two frames of a running figure differ).
#include "render_fixture.h"

#include "game/flow/game_components.h"
#include "game/runner/figure_paint.h"
#include "platform/animation/animator.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/scene/transform.h"

#include <string>

namespace Velmora::Apps::Testing {

namespace {

class FigureRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Game::RegisterGameComponents(registry);
    }

    // The figure standing ahead of a camera at chest height, seen from its side, facing right.
    Platform::GameObject& Place(const std::string& path, float height) {
        if (!camera) camera = &AddCamera();
        camera->GetGameObject().GetTransform().SetLocalPosition({0, height * 0.55f, 0});
        Platform::TemplateInstantiator templates(assets, registry);
        Platform::GameObject& figure = templates.Instantiate(path, *scene);
        figure.GetTransform().SetLocalPosition({0, 0, 2.2f + 1.2f * height});
        figure.GetTransform().SetLocalEulerAngles({0, 105, 0});
        return figure;
    }

    // Pixels whose colour moved by more than a little between two pictures.
    static int Changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const Rgb p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
            }
        return n;
    }

    Platform::Camera* camera = nullptr;
    Platform::AssetDatabase assets{VELMORA_ASSET_ROOT};
    Platform::ComponentRegistry registry;
};

struct FigureCase {
    const char* path;
    const char* file;
    float height;
};

class FigureClips : public FigureRender, public ::testing::WithParamInterface<FigureCase> {};

}  // namespace

TEST_P(FigureClips, RunningFigureMovesItsPartsBetweenFrames) {
    const FigureCase& c = GetParam();
    Platform::GameObject& figure = Place(c.path, c.height);
    auto* animator = figure.GetComponent<Platform::Animator>();
    ASSERT_NE(animator, nullptr);
    const Picture empty = [&] {
        figure.SetActive(false);
        Picture p = Draw();
        figure.SetActive(true);
        return p;
    }();
    // The player's runner runs while its "Running" bool is set; the others on "Run".
    if (animator->HasParameter("Running", Platform::AnimatorParameterType::Bool))
        animator->SetBool("Running", true);
    else
        animator->SetTrigger("Run");
    animator->Advance(0);     // the transition
    animator->Advance(0.2f);  // past the blend, into the gait
    const Picture first = Draw();
    animator->Advance(0.25f);  // on towards the other stride
    const Picture second = Draw();
    if (animator->HasParameter("Running", Platform::AnimatorParameterType::Bool)) animator->SetBool("Running", false);
    animator->SetTrigger("Idle");
    animator->Advance(0);
    animator->Advance(1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    const Picture idle = Draw();
    first.Save(std::string("figure_") + c.file + "_run_a.png");
    second.Save(std::string("figure_") + c.file + "_run_b.png");
    idle.Save(std::string("figure_") + c.file + "_idle.png");
    const int area = first.Width() * first.Height();
    // The figure is there: a good share of the picture is not the bare sky and ground.
    EXPECT_GT(Changed(empty, first), area / 40) << c.path;
    // Its legs and arms moved: a visible number of pixels changed from one frame to the next.
    EXPECT_GT(Changed(first, second), area / 400) << c.path;
    EXPECT_GT(Changed(first, idle), area / 400) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureClips,
                         ::testing::Values(FigureCase{"Figures/Human", "human", 1.9f}, FigureCase{"Figures/Dog", "dog", 0.8f},
                                           FigureCase{"Figures/Horse", "horse", 2.1f},
                                           FigureCase{"Figures/Runner", "runner", 1.9f}),
                         [](const auto& info) { return std::string(info.param.file); });

// Each pose a figure is asked for looks different from standing idle.
TEST_F(FigureRender, EveryTriggeredPoseShows) {
    const struct {
        const char* path;
        const char* trigger;
    } cases[] = {
        {"Figures/Runner", "Punch"},    {"Figures/Human", "Drinking"}, {"Figures/Human", "Eating"},
        {"Figures/Human", "Winning"},   {"Figures/Human", "Victory"},  {"Figures/Human", "Losing"},
        {"Figures/Human", "Kicking"},   {"Figures/Human", "Defend"},   {"Figures/Human", "Dead"},
    };
    for (const auto& c : cases) {
        Platform::GameObject& figure = Place(c.path, 1.9f);
        auto* animator = figure.GetComponent<Platform::Animator>();
        ASSERT_NE(animator, nullptr) << c.path;
        const Picture idle = Draw();
        animator->SetTrigger(c.trigger);
        animator->Advance(0);
        animator->Advance(0.35f);
        EXPECT_EQ(animator->CurrentStateName(), c.trigger) << c.path;
        const Picture pose = Draw();
        pose.Save(std::string("figure_") + (std::string(c.path) == "Figures/Runner" ? "runner" : "human") + "_" + c.trigger + ".png");
        EXPECT_GT(Changed(idle, pose), idle.Width() * idle.Height() / 400) << c.path << " " << c.trigger;
        Platform::Object::DestroyImmediate(&figure);
    }
}

TEST_F(FigureRender, PaintOverrideRecoloursTheFigure) {
    Platform::GameObject& figure = Place("Figures/Human", 1.9f);
    const Picture blue = Draw();
    auto* paint = figure.GetComponent<Game::FigurePaint>();
    ASSERT_NE(paint, nullptr);
    paint->SetColor(Game::FigurePaint::Slot::Body, Platform::Color{0.9f, 0.1f, 0.1f, 1});
    const Picture red = Draw();
    red.Save("figure_human_red.png");
    EXPECT_GT(red.Count(0, 0, red.Width(), red.Height(), Reddish), blue.Count(0, 0, blue.Width(), blue.Height(), Reddish) + 200);
}

}  // namespace Velmora::Apps::Testing
