// The 3D view: what the camera sees, where, and how it is lit and shadowed.
#include "render_fixture.h"

#include "apps/desktop/showcase_scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace Velmora::Apps::Testing {

using Platform::Color;
using Platform::PrimitiveMesh;

double Picture::Variance() const {
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    const double n = static_cast<double>(_w) * _h;
    for (size_t i = 0; i < _rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            const double v = _rgba[i + static_cast<size_t>(c)];
            sum[c] += v;
            sq[c] += v * v;
        }
    double var = 0;
    for (int c = 0; c < 3; ++c) var += sq[c] / n - (sum[c] / n) * (sum[c] / n);
    return var / 3;
}

TEST_F(RenderFixture, OffscreenDriverGivesAContextTheRendererRunsOn) {
    EXPECT_TRUE(window->Offscreen());
    const std::string info = renderer->Gl().Describe();
    EXPECT_NE(info.find("Mesa"), std::string::npos) << info;
    const Picture p = Draw();
    EXPECT_EQ(p.Width(), W);
    EXPECT_EQ(p.Height(), H);
    EXPECT_FALSE(stats.hasCamera);
}

// The world is left-handed: with the camera looking along +z, +x must be on the right
// of the screen and +y up. A right-handed projection would mirror the picture.
TEST_F(RenderFixture, WorldRightIsScreenRightAndUpIsUp) {
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, 1}, {2.0f, 0, 10});   // right
    AddMesh(PrimitiveMesh::Box, {0.1f, 0.2f, 0.95f, 1}, {-2.0f, 0, 10});  // left
    AddMesh(PrimitiveMesh::Sphere, {0.1f, 0.85f, 0.2f, 1}, {0, 3.0f, 10});  // above
    const Picture p = Draw();
    p.Save("handedness.png");
    EXPECT_EQ(stats.meshes, 3);
    const int half = W / 2;
    EXPECT_GT(p.Count(half, 0, half, H, Reddish), 200);
    EXPECT_EQ(p.Count(0, 0, half, H, Reddish), 0);
    EXPECT_GT(p.Count(0, 0, half, H, Bluish), 200);
    EXPECT_EQ(p.Count(half, 0, half, H, Bluish), 0);
    EXPECT_GT(p.Count(0, H / 2, W, H / 2, Greenish), 100);
    EXPECT_EQ(p.Count(0, 0, W, H / 2, Greenish), 0);
}

TEST_F(RenderFixture, ObjectsBehindTheCameraAreNotDrawn) {
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, 1}, {0, 0, -10}, {6, 6, 6});
    const Picture p = Draw();
    EXPECT_EQ(p.Count(0, 0, W, H, Reddish), 0);
    EXPECT_EQ(stats.meshes, 0);
}

// Meshes wholly out of view are left out; one that only reaches into the view is drawn.
TEST_F(RenderFixture, OnlyMeshesReachingIntoTheViewAreDrawn) {
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.1f, 0.2f, 0.95f, 1}, {-40, 0, 10});         // far to the left
    AddMesh(PrimitiveMesh::Box, {0.1f, 0.2f, 0.95f, 1}, {0, 30, 10});          // far above
    AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, 1}, {-6, 0, 10}, {8, 1, 1});  // its right end in view
    const Picture p = Draw();
    EXPECT_EQ(stats.meshes, 1);
    EXPECT_GT(p.Count(0, 0, W / 2, H, Reddish), 100);
    EXPECT_EQ(p.Count(0, 0, W, H, Bluish), 0);
}

// The sky fills only what the meshes leave: lighter at the horizon than overhead.
TEST_F(RenderFixture, SkyIsBehindEverything) {
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, 1}, {0, 0, 6}, {2, 2, 2});
    const Picture p = Draw();
    EXPECT_TRUE(Reddish(p.At(W / 2, H / 2)));
    const Rgb top = p.At(W / 2, H - 2), bottom = p.At(W / 2, 2);
    EXPECT_GT(top.b, top.r + 60);
    EXPECT_GT(bottom.r, top.r + 30);
}

struct InsideCase {
    const char* name;
    PrimitiveMesh mesh;
    Platform::Vector3 camera, euler, scale;
    float distance;  // along the camera's view; far ones are drawn coarser
};

class ClosedMeshHidesInsideTest : public RenderFixture, public ::testing::WithParamInterface<InsideCase> {};

// Closed meshes are drawn without their back faces. Wound or culled the wrong way, the
// near faces would vanish and a ball inside would show through.
TEST_P(ClosedMeshHidesInsideTest, ABallInsideIsHidden) {
    const InsideCase c = GetParam();
    Platform::Camera& cam = AddCamera(c.camera, c.euler);
    const Platform::Vector3 centre = c.camera + cam.GetTransform().Forward() * c.distance;
    AddMesh(c.mesh, {0.9f, 0.1f, 0.1f, 1}, centre, c.scale);
    const float inner = std::min({std::fabs(c.scale.x), std::fabs(c.scale.y), std::fabs(c.scale.z)}) * 0.4f;
    AddMesh(PrimitiveMesh::Sphere, {0.1f, 0.85f, 0.2f, 1}, centre, {inner, inner, inner});
    const Picture p = Draw();
    EXPECT_EQ(stats.meshes, 2) << c.name;
    // Red in hue however it is lit (an underside sees only the ambient light).
    EXPECT_GT(p.Count(0, 0, W, H, [](Rgb px) { return px.r > px.g + 30 && px.r > px.b + 30; }), 20) << c.name;
    EXPECT_EQ(p.Count(0, 0, W, H, Greenish), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedMeshHidesInsideTest,
    ::testing::Values(InsideCase{"box", PrimitiveMesh::Box, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, 6},
                      InsideCase{"mirrored_box", PrimitiveMesh::Box, {0, 0, 0}, {0, 0, 0}, {-2, 2, 2}, 6},
                      InsideCase{"cylinder_from_above", PrimitiveMesh::Cylinder, {0, 6, 0}, {90, 0, 0}, {2, 1, 2}, 6},
                      InsideCase{"cylinder_from_below", PrimitiveMesh::Cylinder, {0, -6, 0}, {-90, 0, 0}, {2, 1, 2}, 6},
                      InsideCase{"cylinder_side", PrimitiveMesh::Cylinder, {0, 0, 0}, {0, 30, 0}, {2, 1, 2}, 6},
                      InsideCase{"far_cylinder", PrimitiveMesh::Cylinder, {0, 6, 0}, {60, 0, 0}, {2, 1, 2}, 90},
                      InsideCase{"sphere", PrimitiveMesh::Sphere, {0, 0, 0}, {20, 0, 0}, {2, 2, 2}, 6},
                      InsideCase{"far_sphere", PrimitiveMesh::Sphere, {0, 0, 0}, {0, 0, 0}, {4, 4, 4}, 120},
                      InsideCase{"capsule", PrimitiveMesh::Capsule, {0, 0, 0}, {-20, 0, 0}, {2, 2, 2}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct HiddenCase {
    const char* name;
    bool objectActive;
    bool rendererEnabled;
    float alpha;
};

class HiddenMeshTest : public RenderFixture, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenMeshTest, OnlyActiveEnabledVisibleRenderersDraw) {
    const HiddenCase c = GetParam();
    AddCamera();
    Platform::MeshRenderer& r = AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, c.alpha}, {0, 0, 6}, {2, 2, 2});
    r.GetGameObject().SetActive(c.objectActive);
    r.SetEnabled(c.rendererEnabled);
    const Picture p = Draw();
    const bool shown = c.objectActive && c.rendererEnabled && c.alpha > 0;
    EXPECT_EQ(p.Count(0, 0, W, H, Reddish) > 100, shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenMeshTest,
                         ::testing::Values(HiddenCase{"shown", true, true, 1}, HiddenCase{"inactive object", false, true, 1},
                                           HiddenCase{"disabled renderer", true, false, 1},
                                           HiddenCase{"fully transparent", true, true, 0}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// The main camera is the one tagged MainCamera, even when another camera comes first.
// A chip is one cylinder whose faces show a ring in its inlay colour: red at the centre
// and at the rim, blue between, on the face the camera sees (top or bottom).
struct ChipCase {
    const char* name;
    float cameraY, pitch;
};
class ChipFaceTest : public RenderFixture, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(ChipFaceTest, FacesShowTheInlayRingBetweenCentreAndRim) {
    const ChipCase c = GetParam();
    AddCamera({0, c.cameraY, 0}, {c.pitch, 0, 0});
    Platform::MeshRenderer& chip = AddMesh(PrimitiveMesh::Chip, {0.9f, 0.1f, 0.1f, 1}, {0, 0, 0}, {2, 0.2f, 2});
    chip.SetInlayColor({0.1f, 0.2f, 0.95f, 1});
    const Picture p = Draw();
    p.Save(std::string("chip_") + c.name + ".png");
    EXPECT_EQ(stats.meshes, 1) << c.name;
    // Pixels per unit on the face: the view's half height covers distance × tan(half the field of view).
    const float distance = std::fabs(c.cameraY) - 0.2f;
    const float pixels = static_cast<float>(H) * 0.5f / (distance * std::tan(30.0f * Platform::Math::Deg2Rad));
    auto at = [&](float r, int dx, int dy) {
        const int off = static_cast<int>(std::lround(r * pixels));
        return p.At(W / 2 + dx * off, H / 2 + dy * off);
    };
    auto red = [](Rgb px) { return px.r > px.g + 60 && px.r > px.b + 60; };
    auto blue = [](Rgb px) { return px.b > px.r + 60 && px.b > px.g + 40; };
    // The chip is 2 wide: its ring runs from 0.4 to 0.62 units from the centre.
    const struct { int dx, dy; } directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : directions) {
        EXPECT_TRUE(red(at(0.1f, d.dx, d.dy))) << c.name << ": the core, towards " << d.dx << "," << d.dy;
        EXPECT_TRUE(blue(at(0.51f, d.dx, d.dy))) << c.name << ": the ring, towards " << d.dx << "," << d.dy;
        EXPECT_TRUE(red(at(0.85f, d.dx, d.dy))) << c.name << ": the rim, towards " << d.dx << "," << d.dy;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChipFaceTest,
                         ::testing::Values(ChipCase{"from_above", 6, 90}, ChipCase{"from_below", -6, -90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, DrawsThroughTheCameraTaggedMainCamera) {
    Platform::GameObject& other = Platform::GameObject::Create(*scene, "Other");
    other.GetTransform().SetLocalEulerAngles({0, 180, 0});  // looks away from the box
    other.AddComponent<Platform::Camera>();
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.9f, 0.1f, 0.1f, 1}, {0, 0, 6}, {2, 2, 2});
    EXPECT_GT(Draw().Count(0, 0, W, H, Reddish), 100);
}

// A ball above the ground darkens the ground under it; the ground elsewhere is not.
TEST_F(RenderFixture, CastersLeaveASoftShadowOnTheSurfaceBelow) {
    Platform::Camera& cam = AddCamera({0, 6, -6}, {40, 0, 0});
    cam.SetScreen(&screen);
    AddMesh(PrimitiveMesh::Plane, {0.9f, 0.9f, 0.9f, 1}, {0, 0, 4});
    Platform::MeshRenderer& ball = AddMesh(PrimitiveMesh::Sphere, {0.9f, 0.1f, 0.1f, 1}, {0, 1.2f, 4});
    const Platform::Vector3 under = cam.WorldToScreenPoint({0.0f, 0.0f, 3.85f});
    const Platform::Vector3 away = cam.WorldToScreenPoint({3.0f, 0.0f, 3.6f});
    const Picture p = Draw();
    p.Save("shadow.png");
    EXPECT_EQ(stats.shadows, 1);
    auto brightness = [&](const Platform::Vector3& s) {
        const Rgb c = p.At(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    EXPECT_LT(brightness(under), brightness(away) - 40);

    ball.SetCastShadows(false);
    Draw();
    EXPECT_EQ(stats.shadows, 0);
}

// A blob stands for a compact caster: a long road on the ground casts none, or the
// ground around it would sit in one huge dark disc.
TEST_F(RenderFixture, WideCastersLeaveNoBlob) {
    Platform::Camera& cam = AddCamera({0, 6, -6}, {40, 0, 0});
    cam.SetScreen(&screen);
    AddMesh(PrimitiveMesh::Plane, {0.9f, 0.9f, 0.9f, 1}, {0, 0, 4}, {30, 1, 30});
    AddMesh(PrimitiveMesh::Box, {0.6f, 0.6f, 0.6f, 1}, {0, 0.1f, 40}, {4, 0.2f, 80});
    AddMesh(PrimitiveMesh::Sphere, {0.9f, 0.1f, 0.1f, 1}, {3, 1.2f, 4});
    Draw();
    EXPECT_EQ(stats.shadows, 1);
}

// Every caster finds the surface under it wherever it stands: on either side of zero,
// across the edges of the cells surfaces are sorted into, and among many other meshes. A
// caster over nothing casts no blob.
TEST_F(RenderFixture, EveryCasterFindsTheSurfaceUnderItWhereverItStands) {
    Platform::Camera& cam = AddCamera({0, 6, -6}, {40, 0, 0});
    cam.SetScreen(&screen);
    const Platform::Vector2 tiles[] = {{-2.9f, 4.1f}, {1.0f, 4.0f}, {0.0f, 6.0f}, {2.5f, 2.5f}, {-1.0f, 2.0f}};
    for (const Platform::Vector2& t : tiles) {
        AddMesh(PrimitiveMesh::Box, {0.6f, 0.6f, 0.9f, 1}, {t.x, 0.1f, t.y}, {1.6f, 0.2f, 1.6f});
        AddMesh(PrimitiveMesh::Sphere, {0.9f, 0.1f, 0.1f, 1}, {t.x, 1.0f, t.y}, {0.8f, 0.8f, 0.8f});
    }
    AddMesh(PrimitiveMesh::Sphere, {0.9f, 0.1f, 0.1f, 1}, {-4.0f, 1.0f, 7.0f}, {0.8f, 0.8f, 0.8f});  // over nothing
    Draw();
    EXPECT_EQ(stats.shadows, static_cast<int>(std::size(tiles)));
}

TEST_F(RenderFixture, ShowcaseSceneHasDepthColourAndUi) {
    BuildShowcaseScene(*scene);
    const Picture p = Draw();
    p.Save("showcase.png");
    EXPECT_GT(stats.meshes, 10);
    EXPECT_GT(stats.shadows, 5);
    EXPECT_EQ(stats.labels, 1);
    EXPECT_GT(p.Variance(), 800.0);
    // The play button near the bottom is coral (left of its caption).
    EXPECT_GT(p.Count(70, 50, 30, 25, Reddish), 600);
}

}  // namespace Velmora::Apps::Testing

#include "platform/particles/particle_emitter.h"

namespace Velmora::Apps::Testing {

// Live particles draw as quads facing the camera, hidden behind meshes in front of them,
// one draw call for each material in use however many emitters there are.
TEST_F(RenderFixture, ParticlesDrawAsCameraFacingQuadsOneDrawPerMaterial) {
    AddCamera();
    auto addEmitter = [&](Platform::Vector3 at, Platform::ParticleMaterial material, Color colour) {
        Platform::GameObject& go = Platform::GameObject::Create(*scene, "Effect");
        go.GetTransform().SetLocalPosition(at);
        auto& e = go.AddComponent<Platform::ParticleEmitter>();
        e.SetMaxParticles(40);
        e.SetSpeed({0, 0});
        e.SetGravity({0, 0, 0});
        e.SetLifetime({5, 5});
        e.SetMaterial(material);
        e.SetStartColor(colour);
        e.Emit(40);
        return &e;
    };
    addEmitter({-1.5f, 0, 8}, Platform::ParticleMaterial::Disc, {0.9f, 0.1f, 0.1f, 1});
    addEmitter({-1.5f, 1.5f, 8}, Platform::ParticleMaterial::Disc, {0.9f, 0.1f, 0.1f, 1});
    addEmitter({1.5f, 0, 8}, Platform::ParticleMaterial::Square, {0.1f, 0.85f, 0.2f, 1});
    // A green burst behind a wall stays hidden.
    addEmitter({0, -3, 12}, Platform::ParticleMaterial::Square, {0.1f, 0.85f, 0.2f, 1});
    AddMesh(PrimitiveMesh::Box, {0.2f, 0.2f, 0.25f, 1}, {0, -3, 9}, {3, 2, 0.2f});
    const Picture p = Draw();
    p.Save("particles.png");
    EXPECT_EQ(stats.particles, 160);
    EXPECT_EQ(stats.particleDrawCalls, 2);
    const int half = W / 2;
    EXPECT_GT(p.Count(0, 0, half, H, Reddish), 50) << "the red discs are not drawn on the left";
    EXPECT_EQ(p.Count(half, 0, half, H, Reddish), 0);
    EXPECT_GT(p.Count(half, H / 3, half, H / 3, Greenish), 50) << "the green squares are not drawn on the right";
    EXPECT_EQ(p.Count(0, 0, W, H / 4, Greenish), 0) << "particles behind the wall show through it";
}

}  // namespace Velmora::Apps::Testing

#include "platform/ui/text_label.h"

namespace Velmora::Apps::Testing {

// World labels read over the 3D view; a one-sided one (a picture on a slot wheel's face)
// shows only while its face is turned to the camera.
TEST_F(RenderFixture, OneSidedWorldLabelsShowOnlyTheirFront) {
    AddCamera();
    AddMesh(PrimitiveMesh::Box, {0.95f, 0.95f, 0.95f, 1}, {0, 0, 12}, {20, 20, 0.1f});  // a white wall behind
    Platform::GameObject& go = Platform::GameObject::Create(*scene, "Picture");
    go.GetTransform().SetLocalPosition({0, 0, 8});
    auto& label = go.AddComponent<Platform::TextLabel>();
    label.SetSpace(Platform::TextSpace::World);
    label.SetText("###");
    label.SetFontSize(10);
    label.SetColor({0.9f, 0.1f, 0.1f, 1});
    auto dark = [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 90; };
    const struct { const char* name; bool oneSided; float yaw; bool shows; } cases[] = {
        {"plain label, seen from the front", false, 0, true},
        {"plain label, seen from behind", false, 180, true},
        {"one-sided, face to the camera", true, 0, true},
        {"one-sided, turned away", true, 180, false},
        {"one-sided, edge on", true, 90, false},
    };
    for (const auto& c : cases) {
        label.SetOneSided(c.oneSided);
        go.GetTransform().SetLocalEulerAngles({0, c.yaw, 0});
        const Picture p = Draw();
        EXPECT_EQ(p.Count(0, 0, W, H, Reddish) > 100, c.shows) << c.name;
        // World labels carry a dark rim, so they read on the white wall behind them.
        if (c.shows) {
            EXPECT_GT(p.Count(0, 0, W, H, dark), 50) << c.name << ": no outline";
        }
    }
}

}  // namespace Velmora::Apps::Testing
