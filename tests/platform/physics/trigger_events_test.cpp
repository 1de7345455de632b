// Trigger-enter events as the runner relies on them: once per touch, to both
// objects, never across layers the matrix separates, and safe against whatever a
// handler does to the colliders and objects involved.
#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

// The layer numbers must lie between 0 and 31, the range SetLayer accepts. What matters to the
// tests is only that the four differ, so that a rule for one pair of layers can be told from a
// rule for another.
constexpr int PlayerLayer = 7;
constexpr int TokenFreeLayer = 14;
constexpr int TokenGroupLayer = 15;
constexpr int ObstacleLayer = 9;

// Writes "receiver<other" for every trigger enter, then runs the test's reaction.
class ContactLog final : public Component {
public:
    // The log is held by reference, so the vector has to exist for as long as a step can still
    // report a contact to this component.
    ContactLog(std::vector<std::string>& log, std::function<void(ContactLog&, Collider&)> react = nullptr)
        : _log(log), _react(std::move(react)) {}
    void OnTriggerEnter(Collider& other) override {
        // The entry is written before the reaction runs, because the reaction may destroy either
        // object and neither name could be read afterwards. A contact whose handler destroys
        // something is therefore still in the log.
        _log.push_back(GetGameObject().Name() + "<" + other.GetGameObject().Name());
        // This stays the last statement: the reaction may destroy this very component, so no
        // member can be read once it returns.
        if (_react) _react(*this, other);
    }

private:
    std::vector<std::string>& _log;
    std::function<void(ContactLog&, Collider&)> _react;
};

// Gives each test an application with a physics world attached, plus helpers for the two kinds of
// object that meet. The helpers add no ContactLog, so a test records only the sides it asks for,
// and the expected counts depend on which objects were given one.
class TriggerEvents : public ::testing::Test {
protected:
    // The capsule's radius of 0.4 and the token's half width of 0.5 make the two overlap while
    // their centres are less than 0.9 apart along z. A player at z = 0 or z = 0.3 thus starts
    // inside a token at z = 0. The capsule is solid; the token supplies the trigger half of the
    // pair.
    GameObject& Player(float z = 0) {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Player");
        go.SetLayer(PlayerLayer);
        go.GetTransform().SetPosition({0, 1, z});
        go.AddComponent<CapsuleCollider>(0.4f, 2.0f);
        return go;
    }
    // The last argument of the collider makes it a trigger. At y = 0.5 the unit box fills the
    // height from 0 to 1, level with the lower half of a player centred at y = 1.
    GameObject& Token(const std::string& name, float z, int layer = TokenFreeLayer) {
        GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition({0, 0.5f, z});
        go.AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);
        return go;
    }
    // Moves an object along z by `dz` per step for `steps` steps.
    void Walk(GameObject& go, float dz, int steps) {
        // Each move is followed by its own step, so the world sees every position in between. With
        // `dz` at 0 this simply runs `steps` steps with nothing moving.
        for (int i = 0; i < steps; ++i) {
            go.GetTransform().Translate({0, 0, dz}, Space::World);
            app.Step();
        }
    }

    // The world is built from the application, so `app` has to be declared before it; members are
    // destroyed in reverse order, which takes the world down first.
    Application app;
    PhysicsWorld world{app};
    std::vector<std::string> log;
};

}  // namespace

// The expected list also pins the order: both of the player's components hear of the contact
// before the token's one does. The walk covers 60 * 0.1 = 6 units, from z = -3 to z = 3, and the
// many steps spent overlapping add no entries.
TEST_F(TriggerEvents, APlayerWalkingThroughAFreeTokenReportsOnceToEveryComponentOfBoth) {
    GameObject& player = Player(-3);
    player.AddComponent<ContactLog>(log);
    player.AddComponent<ContactLog>(log);
    GameObject& token = Token("Token", 0);
    token.AddComponent<ContactLog>(log);
    Walk(player, 0.1f, 60);  // in at about z = -1.4, overlapping for ~1.8 units, out again
    EXPECT_EQ(log, (std::vector<std::string>{"Player<Token", "Player<Token", "Token<Player"}));
}

TEST_F(TriggerEvents, OnlyLayersTheMatrixLetsTouchReport) {
    const struct {
        int tokenLayer;
        bool tokenIsTrigger;
        std::vector<std::pair<int, int>> ignored;
        bool reports;
    } cases[] = {
        {TokenFreeLayer, true, {}, true},
        {TokenFreeLayer, true, {{PlayerLayer, TokenFreeLayer}}, false},
        {TokenFreeLayer, true, {{TokenFreeLayer, PlayerLayer}}, false},  // the matrix is symmetric
        {TokenFreeLayer, true, {{PlayerLayer, TokenGroupLayer}}, true},  // another pair is unaffected
        {TokenGroupLayer, true, {{PlayerLayer, TokenGroupLayer}}, false},
        {ObstacleLayer, false, {}, false},  // two solids are no trigger pair
    };
    // Ignored pairs stay set in a world, so each case builds its own application and world instead
    // of using the fixture's; otherwise one case's matrix would leak into the next.
    for (const auto& c : cases) {
        Application a;
        PhysicsWorld w(a);
        std::vector<std::string> seen;
        for (auto [x, y] : c.ignored) w.IgnoreLayerCollision(x, y);
        // Neither object is moved after creation, so the two overlap from the first step and the
        // layers and the trigger flag alone decide the outcome. Only the player carries a log,
        // which makes a reported touch one entry and not two.
        GameObject& player = GameObject::Create(a.Scenes().ActiveScene(), "Player");
        player.SetLayer(PlayerLayer);
        player.AddComponent<CapsuleCollider>(0.4f, 2.0f);
        player.AddComponent<ContactLog>(seen);
        GameObject& other = GameObject::Create(a.Scenes().ActiveScene(), "Other");
        other.SetLayer(c.tokenLayer);
        other.AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, c.tokenIsTrigger);
        a.Step();
        // The second step finds the same overlap again, so an expected count of 1 also proves that
        // a lasting touch is not repeated.
        a.Step();
        EXPECT_EQ(seen.size(), c.reports ? 1u : 0u) << "layer " << c.tokenLayer << " trigger " << c.tokenIsTrigger
                                                   << " ignored pairs " << c.ignored.size();
    }
}

// Only the player logs, so the size of the log is the number of touches so far: one for each walk
// through, one for being placed on the token, one for being enabled again.
TEST_F(TriggerEvents, SeparatingAndOverlappingAgainReportsAgain) {
    GameObject& player = Player(-3);
    player.AddComponent<ContactLog>(log);
    Token("Token", 0);
    Walk(player, 0.2f, 30);   // through: z -3 -> 3
    Walk(player, -0.2f, 30);  // back through
    EXPECT_EQ(log.size(), 2u);
    // Leaving by being disabled and coming back while still overlapping counts as a new touch.
    player.GetTransform().SetPosition({0, 1, 0});
    app.Step();
    EXPECT_EQ(log.size(), 3u);
    // A step runs while the collider is off, so that the world sees the pair end before the
    // collider returns. The player has not moved, which leaves the disabling as the only reason
    // for a fourth touch.
    player.GetComponent<CapsuleCollider>()->SetEnabled(false);
    app.Step();
    player.GetComponent<CapsuleCollider>()->SetEnabled(true);
    app.Step();
    EXPECT_EQ(log.size(), 4u);
    // The touch that began with the last step is still going on, so this step must add nothing.
    app.Step();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TriggerEvents, AColliderDisabledInItsOwnHandlerGetsNoSecondContact) {
    // One token overlaps two players in the same step; it disables itself on the first.
    GameObject& a = Player(0);
    // Both players come from the same helper with the same name; renaming them lets the log show
    // which one the token met.
    a.SetName("A");
    GameObject& b = Player(0.3f);
    b.SetName("B");
    a.AddComponent<ContactLog>(log);
    b.AddComponent<ContactLog>(log);
    GameObject& token = Token("Token", 0);
    token.AddComponent<ContactLog>(log, [](ContactLog& self, Collider&) {
        self.GetComponent<BoxCollider>()->SetEnabled(false);
    });
    app.Step();
    int tokenContacts = 0;
    // Searching backwards from position 0 can match only at the start of the entry, so this counts
    // what the token received and not entries that merely mention it, such as "A<Token".
    for (const auto& e : log) tokenContacts += e.rfind("Token<", 0) == 0;
    EXPECT_EQ(tokenContacts, 1) << ::testing::PrintToString(log);
    EXPECT_EQ(log.size(), 2u) << ::testing::PrintToString(log);  // that pair's other side, and nothing with B
    // Five steps without movement: the disabled token stays out of contact, and A and B, which
    // overlap each other, are both solid and so report nothing.
    Walk(a, 0, 5);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerEvents, AnObjectDestroyedInsideAHandlerGetsNoFurtherEventAndNothingCrashes) {
    // Runs the same scene with both ways of destroying: at once, while the contacts are still
    // being handed out, and deferred to the end of the frame.
    for (bool immediate : {true, false}) {
        Application a;
        PhysicsWorld w(a);
        std::vector<std::string> seen;
        Scene& scene = a.Scenes().ActiveScene();
        auto player = [&](const char* name, float z) -> GameObject& {
            GameObject& go = GameObject::Create(scene, name);
            go.SetLayer(PlayerLayer);
            go.GetTransform().SetPosition({0, 0.5f, z});
            go.AddComponent<SphereCollider>(0.5f);
            go.AddComponent<ContactLog>(seen);
            return go;
        };
        // A is created before B and is the one that meets the token first, which the count for the
        // immediate case relies on.
        player("A", 0);
        player("B", 0.2f);
        GameObject& token = GameObject::Create(scene, "Token");
        token.SetLayer(TokenFreeLayer);
        token.GetTransform().SetPosition({0, 0.5f, 0});
        token.AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);
        // The first component destroys its object; the second must never run after that.
        token.AddComponent<ContactLog>(seen, [immediate](ContactLog& self, Collider&) {
            if (immediate)
                Object::DestroyImmediate(&self.GetGameObject());
            else
                Object::Destroy(&self.GetGameObject());
        });
        token.AddComponent<ContactLog>(seen);
        // The Ref can be asked whether the token still exists after its destruction, when the
        // plain reference `token` may no longer be used.
        const Ref<GameObject> tokenRef(token);
        a.Step();
        int tokenContacts = 0;
        for (const auto& e : seen) tokenContacts += e.rfind("Token<", 0) == 0;
        if (immediate) {
            EXPECT_FALSE(tokenRef.Alive());
            EXPECT_EQ(tokenContacts, 1) << ::testing::PrintToString(seen);
            EXPECT_EQ(seen.size(), 2u) << ::testing::PrintToString(seen);  // A<Token, Token<A; B never meets it
        } else {
            // A deferred destroy leaves the object whole until the frame ends.
            EXPECT_FALSE(tokenRef.Alive());
            // Only a lower bound is checked, since the token still exists during the pass and may
            // go on receiving contacts from either player, on either component.
            EXPECT_GE(tokenContacts, 1);
        }
        const size_t after = seen.size();
        for (int i = 0; i < 5; ++i) a.Step();
        EXPECT_EQ(seen.size(), after) << (immediate ? "immediate" : "deferred");
        // A and B still overlap, being 0.2 apart with radii of 0.5, but two solids are not counted
        // as a pair. Any pair left here would be one kept for the destroyed token.
        EXPECT_EQ(w.OverlappingPairCount(), 0u);
    }
}

// The player's side is told first, and its handler destroys the token before the token's own log
// has its turn. "Token<Player" must therefore be missing, while "Player<Token" was written before
// the reaction ran.
TEST_F(TriggerEvents, AHandlerThatDestroysTheOtherObjectStopsItsEvents) {
    GameObject& player = Player(0);
    player.AddComponent<ContactLog>(log, [](ContactLog&, Collider& other) {
        Object::DestroyImmediate(&other.GetGameObject());
    });
    GameObject& token = Token("Token", 0);
    token.AddComponent<ContactLog>(log);
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Player<Token"}));
}

TEST_F(TriggerEvents, ALayerChangedInAHandlerTakesEffectForTheRestOfThePass) {
    // The ignored pair is set before anything exists, but the token starts on the other layer. It
    // can meet A, and only its own handler moves it onto the ignored layer.
    world.IgnoreLayerCollision(PlayerLayer, TokenGroupLayer);
    GameObject& a = Player(0);
    a.SetName("A");
    GameObject& b = Player(0.3f);
    b.SetName("B");
    // B logs as well, so a contact with the token would show from either side; A has no log, which
    // leaves "Token<A" as the only entry allowed.
    b.AddComponent<ContactLog>(log);
    GameObject& token = Token("Token", 0);
    token.AddComponent<ContactLog>(log, [](ContactLog& self, Collider&) { self.GetGameObject().SetLayer(TokenGroupLayer); });
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Token<A"})) << "B must not meet a token now on an ignored layer";
}

TEST_F(TriggerEvents, ShapesReportOnlyWhenTheSolidsTouchNotTheirBounds) {
    // A box turned 45 degrees about y: its bounds reach a sphere its faces do not.
    GameObject& token = Token("Token", 0);
    // After the turn the corners reach about 0.707 along x and z, while the faces stay 0.5 from
    // the centre, measured along the diagonals.
    token.GetTransform().SetEulerAngles({0, 45, 0});
    token.AddComponent<ContactLog>(log);
    GameObject& ball = GameObject::Create(app.Scenes().ActiveScene(), "Ball");
    ball.SetLayer(PlayerLayer);
    ball.AddComponent<SphereCollider>(0.1f);
    // Along the diagonal the ball's centre is (0.62 + 0.62) / 1.414 = 0.877 from the box's centre,
    // 0.377 beyond the face and more than its radius of 0.1. At 0.35 the same sum gives 0.495,
    // which puts the centre just inside the face.
    ball.GetTransform().SetPosition({0.62f, 0.5f, 0.62f});  // inside the bounds' corner, outside the box
    app.Step();
    EXPECT_TRUE(log.empty());
    ball.GetTransform().SetPosition({0.35f, 0.5f, 0.35f});
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Token<Ball"}));
}

TEST_F(TriggerEvents, CollidersOnInactiveObjectsNeverReport) {
    GameObject& player = Player(0);
    player.AddComponent<ContactLog>(log);
    GameObject& token = Token("Token", 0);
    token.SetActive(false);
    app.Step();
    EXPECT_TRUE(log.empty());
    // The overlap was there all along, yet it counts as a new touch once the object is active.
    token.SetActive(true);
    app.Step();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TriggerEvents, AHandlerThatDestroysAnEarlierComponentLeavesTheLaterOnesTheirContact) {
    GameObject& player = Player(-3);
    player.AddComponent<ContactLog>(log);  // gets its contact first, then is destroyed
    // Fetched while this is the player's only ContactLog, so there is no doubt which one the
    // pointer names.
    ContactLog* first = player.GetComponent<ContactLog>();
    // The raw pointer is good for a single use. The walk crosses the token once, so this reaction
    // runs once; a second touch would destroy through a dangling pointer.
    player.AddComponent<ContactLog>(log, [first](ContactLog&, Collider&) { Object::DestroyImmediate(first); });
    player.AddComponent<ContactLog>(log);
    Token("Token", 0);
    Walk(player, 0.1f, 60);
    // Three equal entries mean that nobody was skipped: if removing the first component shifted
    // the later ones during the pass, the third would lose its contact and the list would hold
    // two.
    EXPECT_EQ(log, (std::vector<std::string>{"Player<Token", "Player<Token", "Player<Token"}));
}

// A runner fast enough to cross a trigger between two steps still meets it, once; the
// sweep follows the move itself, so what the move passes beside is never met.
TEST(TriggerSweepOverAStep, AMoveMeetsWhatItCrossesAndNothingItPassesBeside) {
    // The wall is 0.1 deep on each side and the runner's radius is 0.3, so they overlap only
    // within 0.4 of the wall's z. At 8 units a step the runner stands at 48 and then 56, clear of
    // the wall at 50 both times, and only the sweep can find the crossing. The diagonal that
    // misses passes z = 46 at x = -8, while that wall begins at x = 2; the one that hits passes z
    // = 51 at x = 2, the wall's middle.
    const struct {
        const char* name;
        Vector3 start, perStep;
        int steps;
        Vector3 finish;  // a thin trigger wall 8 wide, 0.2 deep
        size_t reports;
    } cases[] = {
        {"slow runner", {0, 1, 40}, {0, 0, 0.1f}, 200, {0, 1, 50}, 1},
        {"400 units a second", {0, 1, 40}, {0, 0, 8}, 4, {0, 1, 50}, 1},
        {"900 units a second", {0, 1, 40}, {0, 0, 18}, 2, {0, 1, 50}, 1},
        {"a teleport across it is no crossing", {0, 1, 0}, {0, 0, 100}, 1, {0, 1, 50}, 0},
        {"backwards through it", {0, 1, 60}, {0, 0, -9}, 3, {0, 1, 50}, 1},
        {"beside the wall", {6, 1, 40}, {0, 0, 8}, 4, {0, 1, 50}, 0},
        {"diagonal that misses the end of the wall", {-20, 1, 40}, {10, 0, 5}, 4, {6, 1, 46}, 0},
        {"diagonal through the wall", {-20, 1, 40}, {10, 0, 5}, 4, {2, 1, 51}, 1},
        {"stopping short of it", {0, 1, 40}, {0, 0, 4.5f}, 2, {0, 1, 50}, 0},
    };
    for (const auto& c : cases) {
        Application app;
        PhysicsWorld world(app);
        std::vector<std::string> log;
        GameObject& finish = GameObject::Create(app.Scenes().ActiveScene(), "Finish");
        finish.GetTransform().SetPosition(c.finish);
        finish.AddComponent<BoxCollider>(Vector3{8, 1, 0.2f}, Vector3{0, 0, 0}, true);
        finish.AddComponent<ContactLog>(log);
        GameObject& runner = GameObject::Create(app.Scenes().ActiveScene(), "Runner");
        runner.SetLayer(PlayerLayer);
        runner.GetTransform().SetPosition(c.start);
        runner.AddComponent<SphereCollider>(0.3f);
        // A step at the starting position comes first, so that the first move is swept from there.
        app.Step();
        for (int i = 0; i < c.steps; ++i) {
            runner.GetTransform().Translate(c.perStep, Space::World);
            app.Step();
        }
        EXPECT_EQ(log.size(), c.reports) << c.name;
    }
}

TEST(TriggerSweepOverAStep, CollidersMovingTogetherMeetOnlyWhatTouchesThem) {
    // A chain chip riding 2 units beside the runner at 400 units a second never touches
    // it; a free chip the pair runs through is met by both.
    Application app;
    PhysicsWorld world(app);
    std::vector<std::string> log;
    GameObject& runner = GameObject::Create(app.Scenes().ActiveScene(), "Runner");
    runner.SetLayer(PlayerLayer);
    // Runner and chip are both triggers on the same layer with no ignored pair, so nothing but
    // distance keeps them from reporting each other: 2 units apart against radii that add up to
    // 0.6.
    runner.AddComponent<SphereCollider>(0.3f, Vector3{0, 0, 0}, true);
    runner.AddComponent<ContactLog>(log);
    GameObject& chip = GameObject::Create(app.Scenes().ActiveScene(), "Chip");
    chip.SetLayer(PlayerLayer);
    chip.GetTransform().SetPosition({2, 0, 0});
    chip.AddComponent<SphereCollider>(0.3f, Vector3{0, 0, 0}, true);
    chip.AddComponent<ContactLog>(log);
    GameObject& free = GameObject::Create(app.Scenes().ActiveScene(), "Free");
    free.SetLayer(TokenFreeLayer);
    // The pair stands at z = 24 and then 32, so it crosses this box between two steps. The box
    // spans x from -0.5 to 2.5, which covers the runner at 0 and the chip at 2.
    free.GetTransform().SetPosition({1, 0, 30});
    free.AddComponent<BoxCollider>(Vector3{3, 1, 0.1f}, Vector3{0, 0, 0}, true);
    app.Step();
    for (int i = 0; i < 10; ++i) {
        // Both objects move before the step, so the world sees the two moves as happening
        // together.
        runner.GetTransform().Translate({0, 0, 8}, Space::World);
        chip.GetTransform().Translate({0, 0, 8}, Space::World);
        app.Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Runner<Free", "Chip<Free"}));
}

TEST(TriggerSweepOverAStep, EveryCrossingWithinAStepIsANewTouch) {
    // Back and forth through a thin wall, 8 units a step: never overlapping at a pass, yet
    // four crossings, four touches; standing still afterwards crosses nothing.
    Application app;
    PhysicsWorld world(app);
    std::vector<std::string> log;
    GameObject& wall = GameObject::Create(app.Scenes().ActiveScene(), "Wall");
    wall.GetTransform().SetPosition({0, 1, 50});
    wall.AddComponent<BoxCollider>(Vector3{8, 1, 0.2f}, Vector3{0, 0, 0}, true);
    wall.AddComponent<ContactLog>(log);
    GameObject& runner = GameObject::Create(app.Scenes().ActiveScene(), "Runner");
    runner.SetLayer(PlayerLayer);
    runner.GetTransform().SetPosition({0, 1, 46});
    runner.AddComponent<SphereCollider>(0.3f);
    app.Step();
    for (float dz : {8.0f, -8.0f, 8.0f, -8.0f}) {
        runner.GetTransform().Translate({0, 0, dz}, Space::World);
        app.Step();
    }
    for (int i = 0; i < 3; ++i) app.Step();
    EXPECT_EQ(log, (std::vector<std::string>(4, "Wall<Runner")));
    EXPECT_EQ(world.OverlappingPairCount(), 0u);
}

// The sweep keeps the shape of a collider that did not move since the last pass; a
// change that moves no transform of its own (its geometry, its trigger flag, its layer,
// a parent's move, a new parent) must still reach the next pass.
TEST(TriggerSweepOverAStep, ShapesChangedInPlaceAreSeenAtTheNextPass) {
    using Change = std::function<void(BoxCollider& box, GameObject& holder)>;
    struct Case {
        const char* name;
        Change before;  // while standing apart or untouchable
        Change change;  // makes them touch, moving no transform of the token's own
    };
    const Change nothing = [](BoxCollider&, GameObject&) {};
    const Case cases[] = {
        {"grown to reach", nothing, [](BoxCollider& box, GameObject&) { box.SetSize({1, 1, 4}); }},
        {"centre shifted", nothing, [](BoxCollider& box, GameObject&) { box.SetCenter({0, 0, 1.5f}); }},
        {"parent moved", nothing, [](BoxCollider&, GameObject& holder) { holder.GetTransform().SetPosition({0, 0, 1.5f}); }},
        {"solid turned trigger", [](BoxCollider& box, GameObject&) { box.SetSize({1, 1, 4}), box.SetIsTrigger(false); },
         [](BoxCollider& box, GameObject&) { box.SetIsTrigger(true); }},
        {"moved to a layer that meets the ball",
         [](BoxCollider& box, GameObject&) {
             box.SetSize({1, 1, 4});
             PhysicsWorld::Current()->IgnoreLayerCollision(PlayerLayer, ObstacleLayer);
             box.GetGameObject().SetLayer(ObstacleLayer);
         },
         [](BoxCollider& box, GameObject&) { box.GetGameObject().SetLayer(TokenFreeLayer); }},
        {"put under a parent nearer the ball",
         nothing,
         [](BoxCollider& box, GameObject& holder) {
             GameObject& nearer = GameObject::Create(holder.GetScene(), "Nearer");
             nearer.GetTransform().SetPosition({0, 0, 1.5f});
             box.GetTransform().SetParent(&nearer.GetTransform(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application app;
        PhysicsWorld world{app};
        std::vector<std::string> log;
        Scene& scene = app.Scenes().ActiveScene();
        GameObject& holder = GameObject::Create(scene, "Holder");
        GameObject& token = GameObject::Create(holder.GetTransform(), "Token");
        token.SetLayer(TokenFreeLayer);
        token.GetTransform().SetLocalPosition({0, 0.5f, 0});
        BoxCollider& box = token.AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{0, 0, 0}, true);
        token.AddComponent<ContactLog>(log);
        GameObject& ball = GameObject::Create(scene, "Ball");
        ball.SetLayer(PlayerLayer);
        ball.GetTransform().SetPosition({0, 0.5f, 2});
        ball.AddComponent<SphereCollider>(0.3f);
        c.before(box, holder);
        for (int i = 0; i < 3; ++i) app.Step();
        ASSERT_TRUE(log.empty()) << log.front();
        c.change(box, holder);
        app.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"Token<Ball"}));
    }
}
