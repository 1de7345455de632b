// The contestants of the contests, drawn in each of their poses: every trigger (or state
// number) of a contestant visibly changes the figure from its idle stance.
#include "render_fixture.h"

#include "game/flow/game_components.h"
#include "platform/animation/animator.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/scene/transform.h"

#include <string>
#include <vector>

namespace Velmora::Apps::Testing {

namespace {

// One step of a contestant's sequence. The state number is read just when the trigger is nullptr;
// with a name or "" it is ignored.
struct Pose {
    const char* trigger;  // a trigger name, "" to play on, or nullptr to set the integer "state"
    int state;
    float seconds;  // how far into the pose to look
};

// The file part names both the pictures and the test case, so it must be unique among the cases
// and made of characters allowed in a test name.
struct ContestantCase {
    const char* path;
    const char* file;
    std::vector<Pose> poses;
};

class ContestantPoses : public RenderFixture, public ::testing::WithParamInterface<ContestantCase> {
protected:
    // The components are registered before the test body instantiates a template through this
    // registry.
    void SetUp() override {
        RenderFixture::SetUp();
        Game::RegisterGameComponents(registry);
    }

    // Counts pixels whose three channel differences add up to more than 40: 15 + 15 + 15 = 45
    // counts, a single channel off by 40 does not. Both pictures must have the same size, as the
    // bounds come from the first.
    static int Changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const Rgb p = a.At(x, y), q = b.At(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
            }
        return n;
    }

    Platform::AssetDatabase assets{VELMORA_ASSET_ROOT};
    Platform::ComponentRegistry registry;
};

}  // namespace

// The poses are played one after another on the same figure without a reset, so each starts from
// where the last one ended, while all are compared with the one stance picture taken at the start.
TEST_P(ContestantPoses, EveryPoseMovesTheFigureAwayFromItsStance) {
    const ContestantCase& c = GetParam();
    AddCamera({0, 1.3f, 0}, {8, 0, 0});
    Platform::TemplateInstantiator templates(assets, registry);
    Platform::GameObject& figure = templates.Instantiate(c.path, *scene);
    figure.GetTransform().SetLocalPosition({0, 0, 4.2f});
    figure.GetTransform().SetLocalEulerAngles({0, 150, 0});
    auto* animator = figure.GetComponent<Platform::Animator>();
    ASSERT_NE(animator, nullptr) << c.path;
    animator->SetEnabled(true);
    animator->Advance(0.3f);
    const Picture stance = Draw();
    stance.Save(std::string("contestant_") + c.file + "_stance.png");
    const int area = stance.Width() * stance.Height();
    for (const Pose& pose : c.poses) {
        // The pointer is tested before the character it points to, since nullptr is a valid value
        // here.
        const bool playOn = pose.trigger && !*pose.trigger;
        if (pose.trigger && !playOn)
            animator->SetTrigger(pose.trigger);
        else if (!pose.trigger)
            animator->SetInteger("state", pose.state);
        animator->Advance(0);  // the transition
        // Advances in slices of 0.05 s, as a game would, not in one jump; a pose of 1.0 s takes
        // about 20 of them.
        for (float t = 0; t < pose.seconds; t += 0.05f) animator->Advance(0.05f);
        const Picture posed = Draw();
        const std::string name = playOn ? "later" : pose.trigger ? pose.trigger : "state" + std::to_string(pose.state);
        posed.Save(std::string("contestant_") + c.file + "_" + name + ".png");
        // The bar grows with the picture: at 600 × 900 pixels, more than 1800 must have changed.
        EXPECT_GT(Changed(stance, posed), area / 300) << c.path << " " << name << " looks like its stance";
        // A figure that merely plays on may rightly still be in its default state, so just the
        // picture is checked for it.
        if (!playOn) {
            EXPECT_NE(animator->CurrentStateName(), animator->Controller()->defaultState) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contests, ContestantPoses,
    ::testing::Values(
        ContestantCase{"Challenges/WomanFight/Fighter", "fighter",
                       {{"Kicking", 0, 0.25f}, {"Defend", 0, 0.4f}, {"Victory", 0, 0.3f}, {"Dead", 0, 1.0f}}},
        ContestantCase{"Challenges/Beverage/Drinker", "drinker", {{"Drinking", 0, 2.0f}, {"Winning", 0, 0.3f}, {"Losing", 0, 1.0f}}},
        ContestantCase{"Challenges/Sausage/SausageKid", "kid", {{"Eating", 0, 0.5f}, {"Winning", 0, 0.25f}, {"Losing", 0, 0.8f}}},
        ContestantCase{"Challenges/StrongMan/StrongMan", "strongman", {{nullptr, 1, 0.3f}, {nullptr, 2, 0.3f}, {nullptr, 3, 1.0f}}},
        ContestantCase{"Challenges/Basketball/Shooter", "shooter", {{"", 0, 0.6f}}}),
    [](const auto& info) { return std::string(info.param.file); });

}  // namespace Velmora::Apps::Testing
