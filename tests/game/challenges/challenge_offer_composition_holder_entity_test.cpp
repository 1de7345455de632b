// The offer popup's live preview holder: loads a composition under itself and disposes
// of the one it shows; its camera frames the composition (or its PreviewFocus box), is on
// only while one is shown, and keeps the box in view as it sways.
#include "tests/game/challenges/challenge_scene.h"

#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "platform/app/application.h"
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

namespace Velmora::Game::ChallengeTests {
namespace {

// A second load changes what the holder tracks but leaves the first composition parented under it,
// so only the latest can be disposed of through the holder.
TEST(ChallengeOfferPreview, LoadsUnderTheHolderAndDisposesOnlyTheLatest) {
    ChallengeScene s;
    Platform::GameObject& go = Platform::GameObject::Create(s.ActiveScene(), "Holder");
    go.SetActive(false);
    go.AddComponent<ChallengeOfferCompositionHolderEntity>();
    // Injection happens while the object is inactive, so the holder has its dependencies by the
    // time it is switched on.
    s.prefabs.InjectGameObject(go);
    go.SetActive(true);
    auto& holder = *go.GetComponent<ChallengeOfferCompositionHolderEntity>();

    holder.LoadComposition("Challenges/Betting");
    Platform::GameObject* first = holder.CompositionGo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), &go);
    EXPECT_NE(first->GetComponent<TestChallengeEntity>(), nullptr) << "a live challenge, lenses and all";

    holder.LoadComposition("Challenges/NoLens");
    EXPECT_NE(holder.CompositionGo(), first);
    holder.DisposeComposition();
    // The pointer is cleared at once, ahead of the deferred destroy, so a caller sees no
    // composition even within the same frame.
    EXPECT_EQ(holder.CompositionGo(), nullptr);
    s.RunFor(0.05);  // destroys are deferred to the frame's end
    ASSERT_EQ(go.GetTransform().ChildCount(), 1) << "the first composition stays";
    EXPECT_EQ(&go.GetTransform().GetChild(0).GetGameObject(), first);
    holder.DisposeComposition();  // nothing shown: nothing happens
}

TEST(ChallengeOfferPreview, AMissingTemplateFailsNamingItsPath) {
    ChallengeScene s;
    Platform::GameObject& go = Platform::GameObject::Create(s.ActiveScene(), "Holder");
    go.SetActive(false);
    go.AddComponent<ChallengeOfferCompositionHolderEntity>();
    s.prefabs.InjectGameObject(go);
    go.SetActive(true);
    try {
        // FAIL is reached only when the load returns normally; a std::exception lands in the
        // handler, where its message is searched for the requested path.
        go.GetComponent<ChallengeOfferCompositionHolderEntity>()->LoadComposition("Challenges/Nowhere");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Challenges/Nowhere"), std::string::npos) << e.what();
    }
}

// Each corner of the box, seen from the framing, lies inside the view; `slack` is how far
// inside the tightest one is (0: on the view's edge).
float Slack(const ChallengeOfferCompositionHolderEntity::Framing& f, const Platform::Vector3& lo,
            const Platform::Vector3& hi, float pitch, float yaw, float fov, float aspect) {
    const Platform::Quaternion q = Platform::Math::Euler(pitch, yaw, 0);
    const float tanV = std::tan(fov * 0.5f * Platform::Math::Deg2Rad), tanH = tanV * aspect;
    float slack = 1e9f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the high or low side on x, y and z: 5 gives high x, low y,
        // high z.
        const Platform::Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Platform::Vector3 v = corner - f.position;
        const float depth = glm::dot(v, q * Platform::Math::Forward);
        // At a corner's depth the view reaches depth * tan to each side, and what remains after
        // the corner's offset is its slack. A corner behind the camera has a negative depth, so it
        // counts as outside too. For the cube seen straight on, the near face lies 2.08 - 1 = 1.08
        // ahead and the slack is 1.08 - 1 = 0.08.
        slack = std::min({slack, depth * tanH - std::fabs(glm::dot(v, q * Platform::Math::Right)),
                          depth * tanV - std::fabs(glm::dot(v, q * Platform::Math::Up))});
    }
    return slack;
}

TEST(ChallengeOfferPreview, FramingFitsTheBoxInTheViewWithItsMargin) {
    using H = ChallengeOfferCompositionHolderEntity;
    // The expected distance takes the larger of half height and half width, each divided by its
    // tangent, widens it by 1.08 and adds the box's half depth along the view. The wide box needs
    // 4 / 2 = 2 for its width against 1 for its height, so 2 * 1.08 + 1 = 3.16.
    const struct {
        const char* what;
        Platform::Vector3 lo, hi;
        float pitch, yaw, fov, aspect;
        float distance;  // from the box's centre
    } cases[] = {
        // tan(45°) / 1.08 = 0.926 of the view holds the near face 1 unit before the centre.
        {"a cube seen straight on", {-1, -1, -1}, {1, 1, 1}, 0, 0, 90, 1, 1.08f + 1},
        {"a long lane seen along it: its near end decides", {-1, -1, -10}, {1, 1, 10}, 0, 0, 90, 1, 1.08f + 10},
        {"a wide box in a wide window", {-4, -1, -1}, {4, 1, 1}, 0, 0, 90, 2, 4 * 1.08f / 2 + 1},
        {"the wide box turned a quarter: its width is depth now", {-4, -1, -1}, {4, 1, 1}, 0, 90, 90, 2, 1.08f + 4},
        {"a box looked down on from above", {-1, -1, -1}, {1, 1, 1}, 90, 0, 90, 1, 1.08f + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const H::Framing f = H::Frame(c.lo, c.hi, c.pitch, c.yaw, c.fov, c.aspect);
        EXPECT_NEAR(f.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(f.position - (c.lo + c.hi) * 0.5f), c.distance, 1e-3f);
        const float slack = Slack(f, c.lo, c.hi, c.pitch, c.yaw, c.fov, c.aspect);
        EXPECT_GT(slack, 0.0f) << "a corner is cut off";
    }
    // Seen from the side, from above at the preview's pitch: still everything in view.
    const Platform::Vector3 lo{-5, 0, -4}, hi{5, 2, 16};
    // This box is off the origin and has no worked-out distance, so only the fit is tested. The 40
    // degrees and 1.27 match the camera test below, whose screen is 760 / 600 = 1.267.
    for (float yaw : {-20.0f, 0.0f, 20.0f})
        EXPECT_GT(Slack(H::Frame(lo, hi, H::PreviewPitch, yaw, 40, 1.27f), lo, hi, H::PreviewPitch, yaw, 40, 1.27f), 0.0f)
            << yaw;
}

TEST(ChallengeOfferPreview, TheCameraFramesTheFocusBoxOnlyWhileACompositionShowsAndSwaysAroundIt) {
    ChallengeScene s(ChallengeScene::Seed, Assets::Game);
    Platform::GameObject& go = Platform::GameObject::Create(s.ActiveScene(), "Holder");
    go.GetTransform().SetPosition({0, -1000, 0});
    Platform::GameObject& cameraGo = Platform::GameObject::Create(go.GetTransform(), "PreviewCamera");
    Platform::Camera& camera = cameraGo.AddComponent<Platform::Camera>();
    camera.SetFieldOfView(40);
    camera.SetScreenSize(760, 600);
    go.SetActive(false);
    auto& holder = go.AddComponent<ChallengeOfferCompositionHolderEntity>();
    holder.SetPreviewCamera(&camera);
    s.prefabs.InjectGameObject(go);
    go.SetActive(true);
    EXPECT_FALSE(camera.Enabled()) << "nothing to show yet";

    holder.LoadComposition("Offers/Compositions/DiceDuel");
    ASSERT_TRUE(holder.CompositionGo());
    EXPECT_TRUE(camera.Enabled());
    Platform::Transform* focus = holder.CompositionGo()->GetTransform().Find(ChallengeOfferCompositionHolderEntity::PreviewFocusName);
    ASSERT_TRUE(focus) << "the shipped composition names what to frame";
    // The focus gives the box's centre by its world position and the full size by its world scale;
    // its rotation is not read here. The corners are taken once, so the box is treated as standing
    // still for the whole sway.
    const Platform::Vector3 half = focus->LossyScale() * 0.5f;
    const Platform::Vector3 lo = focus->Position() - half, hi = focus->Position() + half;

    // Over a whole sway the box stays in view and the camera keeps its distance.
    float distance = -1, minYaw = 1e9f, maxYaw = -1e9f;
    // 144 steps of 1/16 s cover 9 s, and each step is exactly 4 frames of 1/64 s.
    for (int frame = 0; frame < 9 * 16; ++frame) {
        s.RunFor(1.0 / 16);
        const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
        for (int i = 0; i < 8; ++i) {
            const Platform::Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            const glm::vec4 clip = viewProj * glm::vec4(corner, 1);
            // Tested ahead of the divisions: a point behind the camera has a negative w and could
            // still divide into the -1 to 1 range.
            ASSERT_GT(clip.w, 0);
            ASSERT_LE(std::fabs(clip.x / clip.w), 1.0f) << "frame " << frame << " corner " << i;
            ASSERT_LE(std::fabs(clip.y / clip.w), 1.0f) << "frame " << frame << " corner " << i;
            ASSERT_LE(std::fabs(clip.z / clip.w), 1.0f) << "frame " << frame << " corner " << i;
        }
        const float d = glm::length(camera.GetTransform().Position() - focus->Position());
        // The first sample becomes the reference; -1 can mark it as unset because a length is not
        // negative.
        if (distance < 0) distance = d;
        EXPECT_NEAR(d, distance, 1e-2f) << "frame " << frame;
        const Platform::Vector3 forward = camera.GetTransform().Forward();
        // Pitch shrinks x and z of the forward vector alike, so their ratio still gives the yaw,
        // with 0 facing +z and positive turning toward +x.
        const float yaw = std::atan2(forward.x, forward.z) * Platform::Math::Rad2Deg;
        minYaw = std::min(minYaw, yaw);
        maxYaw = std::max(maxYaw, yaw);
    }
    // The samples may fall on either side of a turning point, hence the one degree of tolerance.
    // Both ends must be reached within the 9 s.
    EXPECT_NEAR(minYaw, -ChallengeOfferCompositionHolderEntity::SwayDegrees, 1.0f);
    EXPECT_NEAR(maxYaw, ChallengeOfferCompositionHolderEntity::SwayDegrees, 1.0f);

    holder.DisposeComposition();
    // No frame runs in between, so the camera has to go off within the call itself.
    EXPECT_FALSE(camera.Enabled());
}

}  // namespace
}  // namespace Velmora::Game::ChallengeTests
