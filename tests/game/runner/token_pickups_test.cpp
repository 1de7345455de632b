// What touching does: a free chip reports itself once to the runner or the chain; a
// token group stacks its chips in four piles, shows its worth and reports itself once;
// an obstacle reports only chain chips. Contacts come from the physics step.
#include "runner_scene.h"

#include "game/runner/hammer_animation.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/tween_animation.h"
#include "game/shared/layer_names.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_test_support.h"
#include "utils/coin_helper.h"

#include <gtest/gtest.h>

#include <map>

namespace Velmora::Game {
namespace {

using RunnerTests::RunnerScene;
using Platform::Vector3;

// A chip in a group and a free chip share the TOKEN_FREE layer, so the layer alone can't tell them
// apart. The collider does: it is off in a group and an enabled trigger when free. In the chain it
// is enabled but solid.
TEST(TokenStates, EachStateSetsItsLayerAndCollider) {
    RunnerScene scene;
    TokenEntity& chip = scene.Chip();
    const struct {
        void (TokenEntity::*set)();
        TokenEntity::State state;
        int layer;
        bool enabled, trigger;
    } cases[] = {
        {&TokenEntity::SetAsInPlayer, TokenEntity::State::InPlayer, LayerNames::TOKEN_INT, true, false},
        {&TokenEntity::SetAsInGroup, TokenEntity::State::InGroup, LayerNames::TOKEN_FREE_INT, false, false},
        {&TokenEntity::SetAsTokenFree, TokenEntity::State::Free, LayerNames::TOKEN_FREE_INT, true, true},
        {&TokenEntity::SetAsDestroyed, TokenEntity::State::Destroyed, LayerNames::DEFAULT_INT, false, false},
    };
    EXPECT_EQ(chip.CurrentState(), TokenEntity::State::Free);  // on creation
    for (const auto& c : cases) {
        (chip.*c.set)();
        EXPECT_EQ(chip.CurrentState(), c.state);
        EXPECT_EQ(chip.GetGameObject().Layer(), c.layer);
        EXPECT_EQ(chip.Collider()->Enabled(), c.enabled);
        EXPECT_EQ(chip.Collider()->IsTrigger(), c.trigger);
    }
}

TEST(TokenStates, DestroyedLeavesItsParentKeepingItsPlace) {
    RunnerScene scene;
    // The runner stands away from the origin so that the chip's local and world positions differ
    // while it is a child. A detach that kept the local numbers would then move the chip and fail
    // the distance check.
    PlayerEntity& runner = scene.Runner({1, 0, 4});
    TokenEntity& chip = scene.Chip({2, 1, 9});
    runner.AddTokenEntity(chip);
    chip.SetAsDestroyed();
    EXPECT_EQ(chip.Transform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(chip.Transform().Position(), Vector3(2, 1, 9)), 0.0f, 1e-5f);
}

TEST(FreeTokenContact, OnlyTheRunnerOrAChainChipPicksUpAFreeChipAndOnlyOnce) {
    const struct {
        int layer;
        bool fires;
    } cases[] = {
        {LayerNames::PLAYER_INT, true},  {LayerNames::TOKEN_INT, true},      {LayerNames::OBSTACLE_INT, false},
        {LayerNames::TOKEN_FREE_INT, false}, {LayerNames::PLAYER_TRIGGER_HELPER_INT, false}, {LayerNames::DEFAULT_INT, false},
    };
    for (const auto& c : cases) {
        RunnerScene scene;
        TokenEntity& chip = scene.Chip({0, 0, 5});
        Platform::GameObject& probe = scene.Probe(c.layer, {0, 0, 2});
        // With i % 5 the probe is outside at i = 0 and 5 and inside the chip at i = 1 to 4 and 6
        // to 9. That makes two separate entries, and the second is where a repeated report would
        // show up.
        for (int i = 0; i < 10; ++i) {  // through the chip and out again, twice
            probe.GetTransform().SetPosition({0, 0, i % 5 == 0 ? 2.0f : 5.0f});
            scene.app.Step();
        }
        EXPECT_EQ(scene.tokenSignals.size(), c.fires ? 1u : 0u) << "layer " << c.layer;
        if (c.fires) {
            EXPECT_EQ(scene.tokenSignals.front(), &chip);
            EXPECT_FALSE(chip.Collider()->Enabled());
        }
    }
}

TEST(FreeTokenContact, AChipInAGroupOrInTheChainReportsNothing) {
    for (void (TokenEntity::*set)() : {&TokenEntity::SetAsInGroup, &TokenEntity::SetAsInPlayer}) {
        RunnerScene scene;
        TokenEntity& chip = scene.Chip({0, 0, 5});
        (chip.*set)();
        Platform::GameObject& probe = scene.Probe(LayerNames::PLAYER_INT, {0, 0, 2});
        // The collider of a chain chip is solid, so the probe gets a trigger of its own. Without
        // one the InPlayer case could pass merely because neither side was a trigger.
        probe.AddComponent<Platform::BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);  // a trigger too
        probe.GetTransform().SetPosition({0, 0, 5});
        scene.app.Step();
        EXPECT_TRUE(scene.tokenSignals.empty());
    }
}

class TokenGroup : public ::testing::Test {
protected:
    TokenGroupEntity& Group() {
        Platform::GameObject& go = scene.Instantiate("Runner/ChipGroup");
        go.GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
        go.GetTransform().SetPosition({0, 0, 20});
        return *go.GetComponent<TokenGroupEntity>();
    }
    static std::vector<int> PileSizes(const TokenGroupEntity& g) {
        std::vector<int> sizes;
        for (const auto& pile : g.Stacks()) sizes.push_back(static_cast<int>(pile.size()));
        return sizes;
    }

    RunnerScene scene;
    const std::vector<std::string> chips{"Runner/Chip", "Runner/ChipThick"};
};

// The piles hold 3, 6, 10 and 13 chips, 32 in all, and a pile gets chips only when those before it
// are full. For 20 chips, 3 + 6 + 10 = 19 fill three piles and one starts the fourth. Amounts
// below 1 count as 1 and those above 32 as 32.
TEST_F(TokenGroup, FillsTheFourPilesInOrderWithOneToThirtyTwoChips) {
    const struct {
        int amount;
        std::vector<int> piles;
    } cases[] = {
        {0, {1, 0, 0, 0}},  {-3, {1, 0, 0, 0}},   {1, {1, 0, 0, 0}},    {5, {3, 2, 0, 0}},
        {9, {3, 6, 0, 0}},  {19, {3, 6, 10, 0}},  {20, {3, 6, 10, 1}},  {32, {3, 6, 10, 13}},
        {40, {3, 6, 10, 13}},
    };
    for (const auto& c : cases) {
        TokenGroupEntity& group = Group();
        group.Generate(chips, c.amount);
        EXPECT_EQ(PileSizes(group), c.piles) << "amount " << c.amount;
        int total = 0;
        for (int n : c.piles) total += n;
        EXPECT_EQ(static_cast<int>(group.TokenEntities().size()), total);
    }
}

TEST_F(TokenGroup, StacksChipsOneStepOfTheFirstTemplatesHeightApartNamedInOrder) {
    TokenGroupEntity& group = Group();
    group.Generate(chips, 12);
    const float h = 2.0f * 0.1f;  // the first template's cylinder (2 high) at scale y 0.1
    EXPECT_FLOAT_EQ(TokenGroupEntity::TokenHeight(scene.assets, "Runner/Chip"), h);
    EXPECT_FLOAT_EQ(TokenGroupEntity::TokenHeight(scene.assets, "Runner/ChipThick"), 0.6f);
    bool sawThick = false;
    int index = 0;
    for (size_t pile = 0; pile < group.Stacks().size(); ++pile) {
        const auto& stack = group.Stacks()[pile];
        for (size_t c = 0; c < stack.size(); ++c) {
            TokenEntity& chip = *stack[c];
            ++index;
            sawThick |= chip.Transform().LocalScale().y > 0.2f;
            EXPECT_EQ(chip.CurrentState(), TokenEntity::State::InGroup);
            EXPECT_FALSE(chip.Collider()->Enabled());
            EXPECT_EQ(&chip.Transform().Parent()->GetGameObject(),
                      &group.GetTransform().Find("Root/Stack" + std::to_string(pile))->GetGameObject());
            const Vector3 p = chip.Transform().LocalPosition();
            // The lowest chip sits one step up, not at zero: y is 0.2 for c = 0, 0.4 for c = 1 and
            // 0.6 for c = 2. Thick chips use the same step although they are 0.6 high.
            EXPECT_NEAR(p.y, h * static_cast<float>(c + 1), 1e-5f);
            // Chips may be shifted sideways by at most 0.1 from the pile's axis, measured as one
            // distance over x and z and not per axis. The extra 1e-6 absorbs float rounding.
            EXPECT_LE(std::hypot(p.x, p.z), 0.1f + 1e-6f);
        }
    }
    EXPECT_TRUE(sawThick) << "both templates should be drawn in twelve picks";
    for (size_t i = 0; i < group.TokenEntities().size(); ++i)
        EXPECT_EQ(group.TokenEntities()[i]->GetGameObject().Name(), "Token_" + std::to_string(i + 1));
}

TEST_F(TokenGroup, TurnsItsRootByAWholeNumberOfDegrees) {
    TokenGroupEntity& group = Group();
    group.Generate(chips, 3);
    const float y = group.GetTransform().Find("Root")->LocalEulerAngles().y;
    // The turn is taken off the designed angle, so a turn of -15 leaves the root at 45 degrees and
    // a turn of 14 leaves it at 16. Within these limits the angle never crosses 0, so it can be
    // read back without wrapping.
    const float turn = 30.0f - y;  // designed at 30
    EXPECT_NEAR(turn, std::round(turn), 1e-3f);
    EXPECT_GE(std::round(turn), -15.0f);
    EXPECT_LE(std::round(turn), 14.0f);
}

TEST_F(TokenGroup, LabelShowsNothingUntilGeneratedThenCountTimesIncome) {
    scene.profile.SetIncome(5);
    TokenGroupEntity& group = Group();
    EXPECT_EQ(group.ValueTMP()->Text(), "$0");
    // Asking for 40 gives 32 chips, so the label reads 32 × 5 = 160: it counts the chips really
    // stacked, not the amount asked for.
    group.Generate(chips, 40);
    EXPECT_EQ(group.ValueTMP()->Text(), "$160");
    scene.profile.SetIncome(100'000'000);  // 32 × 1e8 does not fit 32 bits
    // The same 32 chips are priced again with the new income. The product must be formed in 64
    // bits, as 3,200,000,000 is beyond the signed 32-bit limit of 2,147,483,647.
    group.NotifyValueTextToUpdate();
    EXPECT_EQ(group.ValueTMP()->Text(), Utils::CoinHelper::ToCoinString(3'200'000'000LL));
}

TEST_F(TokenGroup, TheRunnerTouchingItHidesTheLabelSwitchesItOffAndReportsItOnce) {
    TokenGroupEntity& group = Group();
    group.Generate(chips, 4);
    Platform::GameObject& probe = scene.Probe(LayerNames::OBSTACLE_INT, {0, 0, 20});
    scene.app.Step();
    EXPECT_TRUE(scene.groupSignals.empty());
    probe.SetLayer(LayerNames::PLAYER_INT);
    // The layer changed while the probe was already inside, so it is moved out for one step and
    // back in to begin a new contact as the runner. The second trip out and in would bring a
    // second report if the group did not switch itself off.
    probe.GetTransform().SetPosition({0, 0, 15});
    scene.app.Step();
    probe.GetTransform().SetPosition({0, 0, 20});
    scene.app.Step();
    probe.GetTransform().SetPosition({0, 0, 15});
    scene.app.Step();
    probe.GetTransform().SetPosition({0, 0, 20});
    scene.app.Step();
    EXPECT_EQ(scene.groupSignals, std::vector<TokenGroupEntity*>{&group});
    EXPECT_FALSE(group.ValueGo()->ActiveSelf());
    EXPECT_FALSE(group.GetComponent<Platform::BoxCollider>()->Enabled());
    // Touching only reports the group; its chips stay InGroup until they are handed to the runner,
    // as the next test does.
    for (const auto& chip : group.TokenEntities()) EXPECT_EQ(chip->CurrentState(), TokenEntity::State::InGroup);
}

TEST_F(TokenGroup, HandingItsChipsToTheRunnerMakesThemAChain) {
    PlayerEntity& runner = scene.Runner({0, 0, 0});
    TokenGroupEntity& group = Group();
    group.Generate(chips, 7);
    // AddTokenEntity does the change of state itself: the chips come in as InGroup and the chain
    // makes them InPlayer. Seven chips span two piles (3 + 4), and the chain keeps the order of
    // the flat list, so index 6 is the last one.
    for (const auto& chip : group.TokenEntities()) runner.AddTokenEntity(*chip);
    EXPECT_EQ(runner.TokenCount(), 7);
    EXPECT_EQ(runner.GetTokenEntity(6), group.TokenEntities()[6].Get());
    EXPECT_EQ(runner.GetTokenEntity(6)->CurrentState(), TokenEntity::State::InPlayer);
}

// An empty template list is the caller's mistake and gives invalid_argument, while a template that
// can't serve as a chip gives an AssetError whose message names it.
TEST_F(TokenGroup, BadDataIsNamed) {
    TokenGroupEntity& group = Group();
    EXPECT_THROW(group.Generate(std::vector<std::string>{}, 3), std::invalid_argument);
    try {
        group.Generate(std::vector<std::string>{"Runner/NotAChip"}, 1);
        FAIL() << "a template without TokenEntity was stacked";
    } catch (const Platform::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Runner/NotAChip"), std::string::npos) << e.what();
    }
}

// Measuring a token's height looks into the templates it places; one that places itself,
// directly or through another, must be named instead of overflowing the stack.
TEST(TokenHeight, ATemplateThatPlacesItselfIsNamedNotFollowedForever) {
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        const char* measured;
        const char* cycle;
    } cases[] = {
        {"itself as root", {{"Chips/Loop.json", R"({"template": "Chips/Loop"})"}}, "Chips/Loop",
         "Chips/Loop -> Chips/Loop"},
        {"itself as a child",
         {{"Chips/Loop.json", R"({"name": "Loop", "children": [{"template": "Chips/Loop"}]})"}},
         "Chips/Loop", "Chips/Loop -> Chips/Loop"},
        {"through another",
         {{"Chips/A.json", R"({"template": "Chips/B"})"}, {"Chips/B.json", R"({"children": [{"template": "Chips/A"}]})"}},
         "Chips/A", "Chips/A -> Chips/B -> Chips/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::AssetTests::TempAssetRoot tmp;
        for (const auto& [file, text] : c.files) tmp.Write(file, text);
        Platform::AssetDatabase assets(tmp.Root());
        try {
            TokenGroupEntity::TokenHeight(assets, c.measured);
            ADD_FAILURE() << "a template cycle was measured";
        } catch (const Platform::AssetError& e) {
            // The message must name the template that was asked for and the whole chain. Measuring
            // Chips/A follows its root template to Chips/B, whose child places Chips/A again,
            // which gives "Chips/A -> Chips/B -> Chips/A".
            EXPECT_NE(std::string(e.what()).find(std::string("Token template '") + c.measured + "'"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.cycle), std::string::npos) << e.what();
        }
    }
    // A template placed twice side by side is no cycle.
    Platform::AssetTests::TempAssetRoot tmp;
    tmp.Write("Chips/Disc.json", R"({"name": "Disc", "components": [{"type": "MeshRenderer", "_mesh": "cylinder"}]})");
    // Both discs sit at the same height, so the pair is as high as one cylinder, 2.0, and not the
    // sum 4.0. A cycle check must look only at the templates now being opened: remembering every
    // one seen would reject the second disc.
    tmp.Write("Chips/Pair.json", R"({"name": "Pair", "children": [{"template": "Chips/Disc"}, {"template": "Chips/Disc"}]})");
    Platform::AssetDatabase assets(tmp.Root());
    EXPECT_FLOAT_EQ(TokenGroupEntity::TokenHeight(assets, "Chips/Pair"), 2.0f);
}

class Obstacle : public ::testing::Test {
protected:
    // The object stays inactive until its layer, collider and ObstacleEntity are all in place, so
    // the entity never wakes half built.
    ObstacleEntity& Make(const Vector3& position) {
        Platform::GameObject& go = scene.Inactive("Obstacle", position);
        go.SetLayer(LayerNames::OBSTACLE_INT);
        go.AddComponent<Platform::BoxCollider>(Vector3{2, 2, 1}, Vector3{0, 0, 0}, true);
        go.AddComponent<ObstacleEntity>();
        scene.Activate(go);
        return *go.GetComponent<ObstacleEntity>();
    }
    RunnerScene scene;
};

TEST_F(Obstacle, AChainChipTouchingItIsReported) {
    PlayerEntity& runner = scene.Runner({0, 0, 0});
    Make({0, 1, 12});
    TokenEntity& chip = scene.Chip({0, 1, 6});
    runner.AddTokenEntity(chip);
    // In the first step the chip is at z = 6, well before the obstacle's box, which spans z 11.5
    // to 12.5. This shows that being in the chain alone reports nothing.
    scene.app.Step();
    EXPECT_TRUE(scene.obstacleSignals.empty());
    chip.Transform().SetPosition({0, 1, 12});
    scene.app.Step();
    EXPECT_EQ(scene.obstacleSignals, std::vector<TokenEntity*>{&chip});
}

TEST_F(Obstacle, TheRunnerAFreeChipAndAGroupChipPassHarmlessly) {
    Make({0, 1, 12});
    TokenEntity& free = scene.Chip({0, 1, 12});
    TokenEntity& grouped = scene.Chip({0.5f, 1, 12});
    grouped.SetAsInGroup();
    scene.Probe(LayerNames::PLAYER_INT, {0, 1, 12});
    scene.app.Step();
    EXPECT_TRUE(scene.obstacleSignals.empty());
    EXPECT_EQ(free.CurrentState(), TokenEntity::State::Free);
}

TEST_F(Obstacle, ItsAnimationsWaitForTheLevelStart) {
    Platform::GameObject& go = scene.Inactive("Obstacle");
    go.AddComponent<Platform::BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);
    go.AddComponent<ObstacleEntity>();
    Platform::GameObject& arm = Platform::GameObject::Create(go.GetTransform(), "Arm");
    arm.AddComponent<TweenAnimation>();
    scene.Activate(go);
    ObstacleEntity& obstacle = *go.GetComponent<ObstacleEntity>();
    EXPECT_EQ(obstacle.AnimationCount(), 1);
    TweenAnimation& animation = *arm.GetComponent<TweenAnimation>();
    scene.app.Advance(0.5);
    EXPECT_FALSE(animation.IsPlaying());
    obstacle.StartAnimations();
    EXPECT_TRUE(animation.IsPlaying());
}

TEST_F(Obstacle, AnAnimationDestroyedBeforeTheStartLeavesTheOthersToPlay) {
    Platform::GameObject& go = scene.Inactive("Obstacle");
    go.AddComponent<Platform::BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);
    go.AddComponent<ObstacleEntity>();
    Platform::GameObject& left = Platform::GameObject::Create(go.GetTransform(), "LeftArm");
    left.AddComponent<TweenAnimation>();
    Platform::GameObject& right = Platform::GameObject::Create(go.GetTransform(), "RightArm");
    TweenAnimation& kept = right.AddComponent<TweenAnimation>();
    scene.Activate(go);
    ObstacleEntity& obstacle = *go.GetComponent<ObstacleEntity>();
    ASSERT_EQ(obstacle.AnimationCount(), 2);
    // DestroyImmediate removes the arm at once, after the obstacle has counted two animations and
    // before it starts them. StartAnimations therefore runs with one of the two gone and must
    // still reach the other.
    Platform::Object::DestroyImmediate(&left);
    obstacle.StartAnimations();
    EXPECT_TRUE(kept.IsPlaying());
}

// After the 1 s delay each swing takes 2 s: out from 1 to 3, back from 3 to 5, out again from 5 to
// 7. The calls to Advance stop at 0.98, 3, 5 and 6 s. A delay repeated before each swing would put
// the later readings off.
TEST(Hammer, WaitsItsDelayOnceThenSwingsBackAndForthForever) {
    RunnerScene scene;
    Platform::GameObject& go = scene.Instantiate("Runner/Hammer");
    Platform::Transform& t = go.GetTransform();
    scene.app.Advance(0.98, 0.02);  // the delay is 1 s
    EXPECT_NEAR(t.LocalEulerAngles().x, 0.0f, 1e-3f);
    scene.app.Advance(2.02, 0.02);  // first swing out ends at 3 s
    EXPECT_NEAR(Platform::Math::EulerAngles(t.LocalRotation()).x, 90.0f, 0.5f);
    scene.app.Advance(2.0, 0.02);  // and back at 5 s, with no second wait
    EXPECT_NEAR(glm::length(glm::vec3(glm::eulerAngles(t.LocalRotation()))), 0.0f, 1e-2f);
    scene.app.Advance(1.0, 0.02);  // half way out again at 6 s
    const float x = glm::degrees(glm::angle(t.LocalRotation()));
    EXPECT_NEAR(x, 45.0f, 1.0f);
}

}  // namespace
}  // namespace Velmora::Game
