// The contestants of the contest challenges: the fighters' choreographies and their
// timing, the eating kid's plate and finish, the bowling throw's offsets and roll, the
// basketball shot's aim and flight, the drink's reset.
#include "contest_scene.h"

#include "game/challenges/basketball_player_entity.h"
#include "game/challenges/beverage_man_entity.h"
#include "game/challenges/bowling_ball_entity.h"
#include "game/challenges/sausage_kid_entity.h"
#include "game/challenges/strong_man_entity.h"
#include "game/challenges/woman_entity.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Velmora::Game {
namespace {

using ContestTests::ContestScene;
using ContestTests::EntryLog;
using ContestTests::Json;
using Platform::Vector3;

// The step for nearly all the tests below; time tolerances are given in multiples of it, so a
// larger step loosens them.
constexpr double Frame = 0.01;
// A trigger set by a tween moves the animator on the next frame, and the new state's
// first clip event fires on the frame after.
constexpr float Slack = 3.5f * static_cast<float>(Frame);

// One expected step: seconds since the fight began, and the state that must be entered then.
struct Timed {
    float time;
    const char* trigger;
};

// A fighter whose figure (a child, as in the game's templates) carries the animator.
WomanEntity& Fighter(ContestScene& scene, EntryLog*& log) {
    // Idle is listed among the triggers on purpose. A default state that is not in the list is
    // added without an Enter event, and the Idle steps of the choreographies would then go
    // unlogged.
    const Json doc = {{"name", "Woman"},
                      {"components", Json::array({{{"type", "WomanEntity"}}})},
                      {"children", Json::array({{{"name", "Figure"},
                                                 {"components", ContestTests::AnimatorWithLog(ContestTests::TriggerController(
                                                                    {"Kicking", "Victory", "Dead", "Defend", "Idle"}))}}})}};
    // The template file is written on the first call and reused on the next, so two fighters in
    // one scene are two instances of the same document.
    Platform::GameObject& go = scene.FromTemplate("Woman", doc);
    log = go.GetTransform().Find("Figure")->GetComponent<EntryLog>();
    return *go.GetComponent<WomanEntity>();
}

// The win and lose lists interlock. In choreography 2 the loser kicks at 1.5 s, the winner defends
// at 1.9 s and kicks at 3.4 s, and the loser falls at 4.0 s. In all three cases the winner's
// sequence ends 0.5 s after the Victory trigger, so winEnds is 4.9 for a Victory at 4.4.
TEST(FightChoreography, EachSequenceFiresItsTriggersAtTheirTimesAndTheWinnerEndsOnTime) {
    const struct {
        int choreography;
        std::vector<Timed> win;
        float winEnds;
        std::vector<Timed> lose;
    } cases[] = {
        {1, {{1.5f, "Kicking"}, {2.5f, "Victory"}}, 3.0f, {{2.0f, "Dead"}}},
        {2, {{1.9f, "Defend"}, {3.4f, "Kicking"}, {4.4f, "Victory"}}, 4.9f,
         {{1.5f, "Kicking"}, {3.0f, "Idle"}, {4.0f, "Dead"}}},
        {3, {{1.5f, "Kicking"}, {3.0f, "Idle"}, {4.4f, "Defend"}, {5.9f, "Kicking"}, {6.9f, "Victory"}}, 7.4f,
         {{1.9f, "Defend"}, {2.9f, "Idle"}, {3.9f, "Kicking"}, {5.4f, "Idle"}, {6.4f, "Dead"}}},
    };
    for (const auto& c : cases) {
        // A fresh scene for each choreography keeps the logs, the clock and running tweens of one
        // case out of the next.
        ContestScene scene;
        EntryLog* winLog = nullptr;
        EntryLog* loseLog = nullptr;
        WomanEntity& winner = Fighter(scene, winLog);
        WomanEntity& loser = Fighter(scene, loseLog);
        // Lets the opening stance log its entry before the start time is taken, so that the filter
        // on later times can drop it.
        scene.app.Frame(Frame);
        const float start = scene.Now();
        // Stays at -1 if the callback never comes, which then fails the check on the end time
        // instead of passing unnoticed.
        float completedAt = -1;
        winner.PlayWinSequence(c.choreography, [&] { completedAt = scene.Now(); });
        loser.PlayLoseSequence(c.choreography);
        // The extra second shows up any step fired after the sequence should be over, since the
        // number of logged entries is compared too.
        scene.app.Advance(c.winEnds + 1.0, Frame);

        // A failed ASSERT leaves only this lambda, so the loser and the end time are still checked
        // after the winner fails. It also keeps the loop below from indexing past the fired
        // entries.
        const auto check = [&](const char* who, const EntryLog& log, const std::vector<Timed>& expected) {
            std::vector<EntryLog::Entry> fired;  // the fighter's stance before the fight is not a step
            for (const auto& e : log.entries)
                if (e.time > start) fired.push_back(e);
            ASSERT_EQ(fired.size(), expected.size()) << who << " of choreography " << c.choreography;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(fired[i].name, expected[i].trigger) << who << " " << c.choreography << " step " << i;
                // Slack is 0.035 s: a trigger due at 1.5 s may be logged up to 1.535 s after the
                // start.
                EXPECT_NEAR(fired[i].time - start, expected[i].time, Slack)
                    << who << " " << c.choreography << " " << expected[i].trigger;
            }
        };
        check("win", *winLog, c.win);
        check("lose", *loseLog, c.lose);
        EXPECT_NEAR(completedAt - start, c.winEnds, Slack) << "choreography " << c.choreography;
    }
}

TEST(FightChoreography, TheNumberedSequencesLastAsLongAsTheirChoreography) {
    ContestScene scene;
    EntryLog* log = nullptr;
    WomanEntity& woman = Fighter(scene, log);
    // Only the lengths are read here; no frame runs, so the six sequences can be created on the
    // same fighter without playing against each other.
    const Platform::Sequence named[] = {woman.PlayWinSequence_1(nullptr), woman.PlayWinSequence_2(nullptr),
                                        woman.PlayWinSequence_3(nullptr), woman.PlayLoseSequence_1(),
                                        woman.PlayLoseSequence_2(), woman.PlayLoseSequence_3()};
    // Win sequences last as long as winEnds in the table above. Lose sequences end with their last
    // trigger, Dead, at 2.0, 4.0 and 6.4 s.
    const float lengths[] = {3.0f, 4.9f, 7.4f, 2.0f, 4.0f, 6.4f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(named[i].Duration(), lengths[i], 1e-4f) << "sequence " << i;
    // Choreographies are numbered 1 to 3, so 4 and 0 are the first numbers outside the range on
    // either side.
    EXPECT_THROW(WomanEntity::WinSteps(4), std::out_of_range);
    EXPECT_THROW(WomanEntity::LoseSteps(0), std::out_of_range);
}

TEST(FightChoreography, AFighterRemovedMidFightTakesHerSequenceWithHer) {
    ContestScene scene;
    EntryLog* log = nullptr;
    WomanEntity& woman = Fighter(scene, log);
    bool completed = false;
    woman.PlayWinSequence_1([&] { completed = true; });
    // One second in, the sequence is running but has not reached its first kick at 1.5 s. The
    // three seconds after the removal go past 3.0 s, when the callback would have come.
    scene.app.Advance(1.0, Frame);
    Platform::Object::Destroy(&woman.GetGameObject());
    scene.app.Advance(3.0, Frame);
    EXPECT_FALSE(completed);
    // A silent callback alone could hide a tween still running on a removed object, so the tween
    // system itself must be empty.
    EXPECT_EQ(scene.tweens.ActiveCount(), 0);
}

// A kid with `hotDogs` hot dogs on the plate; its eating clip (1 s a loop) takes one at
// 0.2 s and bites at 0.6 s.
SausageKidEntity& Kid(ContestScene& scene, int hotDogs) {
    Json children = Json::array();
    Json list = Json::array();
    for (int i = 0; i < hotDogs; ++i) {
        children.push_back({{"name", "HotDog" + std::to_string(i)}});
        // The component refers to its hot dogs by child name, so this list and the children must
        // use the same names in the same order.
        list.push_back("HotDog" + std::to_string(i));
    }
    // These events go on the Eating state next to its Enter event. The clip loops each second, so
    // take number n comes at n - 0.8 s: 0.2, 1.2, 2.2.
    const Json eatingEvents = Json::array({{{"time", 0.2}, {"method", "OnTake"}}, {{"time", 0.6}, {"method", "OnBite"}}});
    Json components = ContestTests::AnimatorWithLog(
        ContestTests::TriggerController({"Eating", "Winning", "Losing"}, "Idle", "Eating", eatingEvents));
    components.push_back({{"type", "SausageKidEntity"}, {"_hotDogGoes", list}});
    // The number of hot dogs is part of the name because FromTemplate does not rewrite a template
    // that exists; two kids with different plates in one scene would otherwise share the first
    // plate.
    const std::string name = "Kid" + std::to_string(hotDogs);
    Platform::GameObject& go =
        scene.FromTemplate(name, {{"name", name}, {"components", components}, {"children", children}});
    return *go.GetComponent<SausageKidEntity>();
}

// A figure's animator may go before the one who drives it (a child destroyed mid-contest):
// her calls then reach nothing, and what she reads falls back to the figure's rest values.
TEST(ContestFigures, OneWhoseAnimatorIsGoneCarriesOnWithoutIt) {
    ContestScene scene;
    EntryLog* log = nullptr;
    WomanEntity& woman = Fighter(scene, log);
    SausageKidEntity& kid = Kid(scene, 2);
    scene.app.Frame(Frame);
    // Moves the speed away from normal first, so that the 1.0 read after the animator is gone is
    // the fallback and not a value left from the start.
    kid.SetSpeed(SausageKidEntity::LosingSpeed);
    EXPECT_FLOAT_EQ(kid.Speed(), SausageKidEntity::LosingSpeed);

    // Both removals act at once, so the calls below already run without an animator. The fighter
    // loses a whole child object, the kid only the component on the kid's own object.
    Platform::Object::DestroyImmediate(&woman.GetGameObject().GetTransform().Find("Figure")->GetGameObject());
    Platform::Object::DestroyImmediate(kid.GetGameObject().GetComponent<Platform::Animator>());
    EXPECT_FLOAT_EQ(kid.Speed(), 1.0f) << "no figure: the normal speed";
    kid.PlayEatingAnimation();
    kid.SetSpeed(SausageKidEntity::WinningSpeed);
    bool completed = false;
    woman.PlayWinSequence_1([&] { completed = true; });
    woman.TriggerAnimation("Kicking");
    // Half a second more than the 3.0 s that the first win sequence lasts.
    scene.app.Advance(3.5, Frame);
    EXPECT_TRUE(completed) << "the fight runs to its end without the figure";
}

TEST(EatingKid, TheEatingClipEmptiesThePlateInOrderAndTheNextBiteReportsTheKid) {
    // Animator speed shortens the clip, so real times are clip times divided by speed: at 1.5 the
    // first take comes after 0.2 / 1.5, about 0.13 s.
    for (const float speed : {1.0f, 1.5f}) {
        ContestScene scene;
        SausageKidEntity& kid = Kid(scene, 3);
        Platform::Transform& plate = kid.GetTransform();
        std::vector<float> finished;
        // The kid passes itself to the listener, which lets one listener tell several kids apart.
        kid.OnFinished().Add([&](SausageKidEntity& who) {
            EXPECT_EQ(&who, &kid);
            finished.push_back(scene.Now());
        });
        kid.SetSpeed(speed);
        kid.PlayEatingAnimation();
        scene.app.Frame(Frame);  // the transition into the eating state
        const float start = scene.Now();

        // First loop: the first hot dog leaves the plate at 0.2 s, the others wait.
        scene.app.Advance(0.3 / speed, Frame);
        EXPECT_FALSE(plate.Find("HotDog0")->GetGameObject().ActiveSelf()) << speed;
        EXPECT_TRUE(plate.Find("HotDog1")->GetGameObject().ActiveSelf()) << speed;
        EXPECT_EQ(kid.HotDogsLeft(), 2) << speed;

        // The third take is at 2.2 s of clip time, the bite after it at 2.6 s.
        scene.app.Advance(2.0 / speed, Frame);
        EXPECT_EQ(kid.HotDogsLeft(), 0) << speed;
        EXPECT_FALSE(plate.Find("HotDog2")->GetGameObject().ActiveSelf()) << speed;
        EXPECT_TRUE(finished.empty()) << speed;
        // Brings the clip to 3.3 s, past the bite at 2.6 s but short of the next one at 3.6 s.
        scene.app.Advance(1.0 / speed, Frame);
        ASSERT_FALSE(finished.empty()) << speed;
        EXPECT_NEAR(finished.front() - start, 2.6f / speed, 2 * Frame) << speed;
    }
}

TEST(EatingKid, AnEmptyPlateStaysEmptyAndOnlyAListenedKidReportsItsFinish) {
    ContestScene scene;
    SausageKidEntity& kid = Kid(scene, 0);
    // Taking from an empty plate must leave the count at 0 and not push it below.
    kid.OnTake();
    kid.OnBite();  // nobody listens: nothing to call
    EXPECT_EQ(kid.HotDogsLeft(), 0);
    int calls = 0;
    kid.OnFinished().Add([&](SausageKidEntity&) { ++calls; });
    // The return value tells whether the kid handled the event: true for a known name, false for
    // one it does not know. The single call also shows that the bite made before anyone listened
    // was not kept for later.
    EXPECT_TRUE(kid.OnAnimationEvent("OnBite"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kid.OnAnimationEvent("OnWave"));
    EXPECT_EQ(calls, 1);
}

TEST(EatingKid, WinningPlaysAtFullSpeedAndLosingAtHalf) {
    ContestScene scene;
    SausageKidEntity& kid = Kid(scene, 1);
    EntryLog& log = *kid.GetComponent<EntryLog>();
    // Starts from neither of the expected speeds, so 1.0 and 0.5 can only come from the winning
    // and losing calls.
    kid.SetSpeed(1.5f);
    kid.PlayWinningAnimation();
    EXPECT_FLOAT_EQ(kid.Speed(), 1.0f);
    scene.app.Frame(Frame);
    scene.app.Frame(Frame);  // the winning state's first frame
    kid.PlayLosingAnimation();
    EXPECT_FLOAT_EQ(kid.Speed(), 0.5f);
    scene.app.Frame(Frame);
    scene.app.Frame(Frame);
    // Exactly two entries, because the Idle state is not among the kid's triggers and so logs
    // nothing.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].name, "Winning");
    EXPECT_EQ(log.entries[1].name, "Losing");
}

// A ball on a lane at the origin, aiming at a point 20 units down the lane.
BowlingBallEntity& Ball(ContestScene& scene) {
    // The body is kinematic and without gravity, so physics does not move the ball while it waits.
    // The aim point is a sibling, not a child, so it does not move along with the ball.
    const Json doc = {
        {"name", "Lane"},
        {"children",
         Json::array({{{"name", "Ball"},
                       {"position", {0, 0.5, 0}},
                       {"components", Json::array({{{"type", "SphereCollider"}, {"_radius", 0.5}},
                                                   {{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
                                                   {{"type", "BowlingBallEntity"}, {"destination", "Aim"}}})}},
                      {{"name", "Aim"}, {"position", {0, 0.5, 20}}}})}};
    Platform::GameObject& lane = scene.FromTemplate("Lane", doc);
    return *lane.GetTransform().Find("Ball")->GetComponent<BowlingBallEntity>();
}

TEST(BowlingThrow, AWinHooksBackOrRunsStraightAndALossSlidesOffToASide) {
    // Over many seeded throws, by where the aim point was shifted (o) and where it ends.
    for (const bool isWin : {true, false}) {
        // The seeds are fixed, so the same throws come up on each run, and forty of them must be
        // enough to show both outcomes of each kind.
        int hooked = 0, drifted = 0, left = 0, right = 0;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            ContestScene scene(seed);
            BowlingBallEntity& ball = Ball(scene);
            // Read before the throw, because ThrowBall shifts the aim point at once.
            const float aimX = ball.Destination()->Position().x;
            ball.ThrowBall(isWin);
            const float o = ball.LastOffset();
            EXPECT_NEAR(ball.Destination()->Position().x, aimX + o, 1e-5f) << "the shift is made at once";
            scene.app.Advance(3.2, Frame);
            const float endX = ball.Destination()->Position().x;
            // A hook brings the aim point back to where it began; a drift carries it on by the
            // same offset again. With the aim at 0 and o = 0.8 it stands at 0.8 after the throw,
            // then ends at 0 for a hook or 1.6 for a drift.
            const bool hooks = std::abs(endX - aimX) < 1e-4f;
            const bool drifts = std::abs(endX - (aimX + 2 * o)) < 1e-4f;
            EXPECT_TRUE(hooks || drifts) << "o " << o << " ends at " << endX;
            if (isWin) {
                // When o is almost 0 both endings coincide and both flags are true. Such a throw
                // is exempt from the narrow limit below and is counted as drifted.
                EXPECT_LE(std::abs(o), 5.0f);
                // Only the narrow straight throw drifts on; the wide one always hooks back.
                if (drifts && !hooks) {
                    EXPECT_LE(std::abs(o), 0.25f) << o;
                }
                (hooks && !drifts ? hooked : drifted) += 1;
            } else {
                // A losing offset is at least 0.5 in size, so the two endings cannot be confused
                // here: the aim point finishes 1 to 2 units off to one side.
                EXPECT_TRUE(drifts) << "a losing throw never hooks back, o " << o;
                EXPECT_TRUE((o >= -1 && o <= -0.5f) || (o >= 0.5f && o <= 1)) << o;
                (o < 0 ? left : right) += 1;
            }
        }
        if (isWin) {
            EXPECT_TRUE(hooked > 0 && drifted > 0) << hooked << " hooks, " << drifted << " straight";
        } else {
            EXPECT_TRUE(left > 0 && right > 0) << left << " left, " << right << " right";
        }
    }
}

TEST(BowlingThrow, TheBallRollsOntoTheMovingAimPointInThreeSecondsTurningAsItGoes) {
    ContestScene scene;
    BowlingBallEntity& ball = Ball(scene);
    Platform::Transform& t = ball.GetTransform();
    // Time passes before the throw to show that waiting alone does not set the ball moving.
    scene.app.Advance(0.5, Frame);
    EXPECT_FALSE(ball.CanGo());
    EXPECT_NEAR(t.Position().z, 0.0f, 1e-5f) << "a ball waits until thrown";

    ball.ThrowBall(true);
    EXPECT_TRUE(ball.CanGo());
    // A quarter second of rolling turns it by 90° about its own x axis.
    const Platform::Quaternion before = t.LocalRotation();
    // Angle gives the smaller angle between two rotations, at most 180°. At a full turn each
    // second, a quarter second stays well inside that limit.
    scene.app.Advance(0.25, Frame);
    EXPECT_NEAR(Platform::Math::Angle(before, t.LocalRotation()), 90.0f, 2.0f);
    // Worked out: 1 - (1 - 0.25 / 3)² is about 0.16, and 0.16 of 20 units is about 3.2. The bound
    // of 2.5 lies between that and the linear value.
    EXPECT_GT(t.Position().z, 2.5f) << "out-quadratic: well past the linear 1.7 after 0.25 s";

    // 3.05 s after the throw, just past the end of the roll.
    scene.app.Advance(2.8, Frame);
    EXPECT_NEAR(t.Position().z, 20.0f, 1e-3f);
    // Compared with where the aim point is now, since it moved sideways during the roll and the
    // ball has to follow it.
    EXPECT_NEAR(t.Position().x, ball.Destination()->Position().x, 1e-3f);
    EXPECT_EQ(ball.GetComponent<Platform::Rigidbody>(), nullptr) << "the rolled-out ball gives up its body";
    EXPECT_TRUE(ball.CanGo()) << "it keeps turning where it stopped";
}

// A shooter with a ball in hand; the rim stands at `rim`.
BasketballPlayerEntity& Shooter(ContestScene& scene) {
    // The animator starts disabled so that the test can see the shot enable it. The ball hangs at
    // height 2 under the hands, without gravity, and the component finds it by the path
    // Hands/Ball.
    const Json doc = {
        {"name", "Shooter"},
        {"components", Json::array({{{"type", "Animator"},
                                     {"enabled", false},
                                     {"_controller", ContestTests::TriggerController({"Shoot"})}},
                                    {{"type", "BasketballPlayerEntity"}, {"_ballRigidBody", "Hands/Ball"}}})},
        {"children",
         Json::array({{{"name", "Hands"},
                       {"position", {0, 2, 0}},
                       {"children", Json::array({{{"name", "Ball"},
                                                  {"components", Json::array({{{"type", "SphereCollider"}, {"_radius", 0.3}},
                                                                              {{"type", "Rigidbody"}, {"_useGravity", false}}})}}})}}})}};
    return *scene.FromTemplate("Shooter", doc).GetComponent<BasketballPlayerEntity>();
}

TEST(BasketballShot, AHitFliesToTheRimAndAMissToHeightTwoBesideAndShortOfIt) {
    // The rims differ in height as well as place, to tell a hit, which follows the rim's height,
    // from a miss, which does not.
    const Vector3 rims[] = {{0, 3, 8}, {1, 5, 6}, {-2, 8, 10}};
    for (const Vector3& rim : rims)
        for (const bool success : {true, false}) {
            // Gives each pair of rim and outcome its own seed: 30 and 31 for the first rim, 50 and
            // 51, then 80 and 81.
            ContestScene scene(static_cast<uint64_t>(rim.y * 10 + success));
            BasketballPlayerEntity& shooter = Shooter(scene);
            Platform::Rigidbody& ball = *shooter.BallRigidBody();
            const Platform::Transform* hands = ball.GetTransform().Parent();
            EXPECT_FALSE(shooter.Animator()->Enabled());
            const Platform::Sequence shot = shooter.Shoot(rim, success);
            EXPECT_NEAR(shot.Duration(), 2.1f, 1e-4f);

            scene.app.Advance(0.5, Frame);
            EXPECT_TRUE(shooter.Animator()->Enabled()) << "the shooting animation starts with the shot";
            EXPECT_EQ(ball.GetTransform().Parent(), hands) << "the ball stays in the hands for a second";
            // Follow the flight up to the moment gravity takes the ball.
            float peak = 0;
            Vector3 landing{};
            // Gravity switched on marks the end of the flight. The cap of 300 frames is 3 s, well
            // beyond the rest of the 2.1 s shot, and the ASSERT after the loop catches a ball that
            // was never let go.
            for (int i = 0; i < 300 && !ball.UseGravity(); ++i) {
                scene.app.Frame(Frame);
                landing = ball.GetTransform().Position();  // at most one fixed step of falling after the flight
                peak = std::max(peak, landing.y);
            }
            ASSERT_TRUE(ball.UseGravity());
            EXPECT_EQ(ball.GetTransform().Parent(), nullptr) << "the ball left the hands";
            // The ball must already be moving down when gravity takes over, so that it drops on
            // from the arc.
            EXPECT_LT(ball.Velocity().y, 0.0f);
            if (success) {
                EXPECT_NEAR(Platform::Math::Distance(landing, rim), 0.0f, 0.15f) << "hit at rim height " << rim.y;
                // The arc has to rise 2 units above the higher of its two ends, the hands at 2 and
                // the rim: above 5 for a rim at 3, above 10 for a rim at 8.
                EXPECT_GT(peak, std::max(2.0f, rim.y) + 2.0f) << "an arc, not a straight line";
            } else {
                EXPECT_NEAR(landing.y, 2.0f, 0.15f) << "a miss ends at height 2 whatever the rim's " << rim.y;
                // A miss lands level with the rim or up to 0.5 short of it, and up to 0.5 to
                // either side; the 0.05 is room for the flight's last step.
                EXPECT_LE(landing.z, rim.z + 0.05f);
                EXPECT_GE(landing.z, rim.z - 0.5f - 0.05f);
                EXPECT_LE(std::abs(landing.x - rim.x), 0.5f + 0.05f);
                EXPECT_GT(peak, 8.0f) << "a miss is thrown higher";
            }
        }
}

TEST(BasketballShot, TheMissAimPointStaysWithinHalfAUnitOfTheRimAndNeverBeyondIt) {
    const Vector3 rim{1, 6, 9};
    // Unit vectors, as the half-unit limit assumes. The pair {0, 1} and {0, -1} must give the same
    // depth, because the sign of y is dropped.
    const Platform::Vector2 directions[] = {{1, 0}, {0, 1}, {0, -1}, {-0.6f, 0.8f}, {0.6f, -0.8f}};
    for (const auto& d : directions) {
        const Vector3 p = BasketballPlayerEntity::MissAimPoint(rim, d);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_NEAR(p.x, rim.x + 0.5f * d.x, 1e-6f);
        // For the rim at {1, 6, 9} and the direction {0.6, -0.8} the point is x = 1 + 0.3, y = 2
        // and z = 9 - 0.4, so {1.3, 2, 8.6}.
        EXPECT_NEAR(p.z, rim.z - std::abs(0.5f * d.y), 1e-6f) << "never past the rim, towards negative z";
    }
}

TEST(Drinker, TheDrinkStartsFromItsDesignedPlaceAndTheTriggersReachTheAnimator) {
    ContestScene scene;
    // The liquid is placed off centre and tilted by 40° in the template, so finding it at zero and
    // upright after one frame shows that the component reset it.
    const Json doc = {
        {"name", "Drinker"},
        {"components", Json::array({{{"type", "BeverageManEntity"}, {"_liquidTransform", "Figure/Cup/Liquid"}}})},
        {"children",
         Json::array({{{"name", "Figure"},
                       {"components", ContestTests::AnimatorWithLog(
                                          ContestTests::TriggerController({"Drinking", "Winning", "Losing"}))},
                       {"children", Json::array({{{"name", "Cup"},
                                                  {"children", Json::array({{{"name", "Liquid"},
                                                                             {"position", {0.3, -0.4, 0}},
                                                                             {"rotation", {0, 0, 40}}}})}}})}}})}};
    Platform::GameObject& go = scene.FromTemplate("Drinker", doc);
    BeverageManEntity& man = *go.GetComponent<BeverageManEntity>();
    Platform::Transform& liquid = *man.LiquidTransform();
    scene.app.Frame(Frame);
    EXPECT_NEAR(Platform::Math::Distance(liquid.LocalPosition(), {0, 0, 0}), 0.0f, 1e-6f);
    EXPECT_NEAR(Platform::Math::Angle(liquid.LocalRotation(), Platform::Quaternion{1, 0, 0, 0}), 0.0f, 1e-3f);
    EXPECT_TRUE(liquid.GetGameObject().ActiveSelf());

    EntryLog& log = *go.GetTransform().Find("Figure")->GetComponent<EntryLog>();
    // Each trigger moves the animator on the next frame; the new state shows on the one after.
    man.PlayDrinkingAnimation();
    // Without these two frames between the calls, the states would not each be entered and logged
    // in turn.
    scene.app.Advance(2 * Frame, Frame);
    man.PlayWinningAnimation();
    scene.app.Advance(2 * Frame, Frame);
    man.PlayLosingAnimation();
    scene.app.Advance(2 * Frame, Frame);
    // Idle is not in this controller's trigger list, so its entry is not logged and the three
    // triggers are the whole log.
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].name, "Drinking");
    EXPECT_EQ(log.entries[1].name, "Winning");
    EXPECT_EQ(log.entries[2].name, "Losing");
}

TEST(Strongman, SetAnimationSetsTheStateParameterOfHisOwnAnimator) {
    ContestScene scene;
    // One state and no transitions: the parameter can change without moving the animator, so the
    // test reads back exactly what SetAnimation wrote, with no frame run.
    Json controller = {{"name", "Tests/Strongman"},
                       {"parameters", Json::array({{{"name", "state"}, {"type", "int"}}})},
                       {"states", Json::array({{{"name", "Idle"}, {"clip", {{"length", 1}}}}})}};
    Platform::GameObject& go = scene.FromTemplate(
        "Strongman", {{"name", "Strongman"},
                      {"components", Json::array({{{"type", "Animator"}, {"_controller", controller}},
                                                  {{"type", "StrongManEntity"}}})}});
    StrongManEntity& man = *go.GetComponent<StrongManEntity>();
    for (const int state : {StrongManEntity::PullingState, StrongManEntity::WinnerState, StrongManEntity::LoserState}) {
        man.SetAnimation(state);
        EXPECT_EQ(man.ManAnimator()->GetInteger("state"), state);
    }
}

}  // namespace
}  // namespace Velmora::Game
