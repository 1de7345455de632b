// Particle emitters: what they emit and when, how particles move, age and die, how the
// store holds to its size, and the game clock that drives them.
#include "platform/particles/particle_driver.h"
#include "platform/particles/particle_emitter.h"

#include "../assets/asset_test_support.h"
#include "platform/app/application.h"
#include "platform/assets/engine_components.h"
#include "platform/assets/template_instantiator.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

namespace {

// Drives a particle emitter frame by frame in simulated time and checks what it holds afterwards.
// One fixture builds the emitter in code and leaves the settings to the test, the other writes a
// JSON template to a temporary asset root and instantiates it through the component registry. In
// both, a ParticleDriver attached to the Application advances the enabled emitters whenever a
// frame runs. Expected counts therefore follow from the number of frames, the rate, the burst
// times and the lifetimes.
constexpr float Frame = 1.0f / 60;

// Members are built in order and destroyed in reverse, so the application exists before the driver
// and outlives it. The object and emitter are references to things made in the scene.
struct EmitterFixture {
    Application app;
    ParticleDriver driver{app};
    GameObject& object = GameObject::Create(app.Scenes().ActiveScene(), "Effect");
    ParticleEmitter& emitter = object.AddComponent<ParticleEmitter>();

    void Run(float seconds) {
        // The small margin keeps rounding in the summed time from adding a frame: Run(0.5) gives
        // 30 frames, not 31.
        for (float t = 0; t < seconds - 1e-4f; t += Frame) app.Frame(Frame);
    }
};

// A template as a designer writes it, read through the engine's registry.
struct TemplateFixture {
    Application app;
    ParticleDriver driver{app};
    ComponentRegistry registry;
    AssetTests::TempAssetRoot root;
    std::unique_ptr<AssetDatabase> db;
    std::unique_ptr<TemplateInstantiator> instantiator;
    // The template is written before the database opens its root, and the component types are
    // registered before anything is instantiated. The instantiator is declared last, so it goes
    // before the database and registry it was built on.
    explicit TemplateFixture(const std::string& json) {
        RegisterEngineComponents(registry);
        root.Write("Effects/Burst.json", json);
        db = std::make_unique<AssetDatabase>(root.Root());
        instantiator = std::make_unique<TemplateInstantiator>(*db, registry);
    }
    // The emitter must sit on the template's root object, as the result of GetComponent is
    // dereferenced unchecked. Nothing is played here; a test calls Play unless the template sets
    // _playOnAwake.
    ParticleEmitter& Instantiate() {
        return *instantiator->Instantiate("Effects/Burst", app.Scenes().ActiveScene()).GetComponent<ParticleEmitter>();
    }
};

}  // namespace

TEST(ParticleEmission, BurstsGoOutAtTheirTimesAndTheRateFillsBetween) {
    // Lifetimes of 5 s outlast each run, so the count equals what was emitted. At rate 50, a cycle
    // of 0.5 s gives 25; looping that cycle puts bursts of 10 at 0, 0.5 and 1.0 s, which makes 30
    // by 1.2 s.
    const struct { const char* name; std::string json; float at; int expected; } cases[] = {
        {"burst at play", R"({"_bursts": [[0, 30]], "_lifetime": [5, 5]})", 0.0f, 30},
        {"second burst not yet", R"({"_bursts": [[0, 10], [0.5, 20]], "_lifetime": [5, 5]})", 0.4f, 10},
        {"second burst due", R"({"_bursts": [[0, 10], [0.5, 20]], "_lifetime": [5, 5]})", 0.55f, 30},
        {"rate over a second", R"({"_rate": 50, "_duration": 2, "_lifetime": [5, 5]})", 1.0f, 50},
        {"rate ends with the cycle", R"({"_rate": 50, "_duration": 0.5, "_lifetime": [5, 5]})", 1.0f, 25},
        {"a loop bursts again", R"({"_bursts": [[0, 10]], "_duration": 0.5, "_loop": true, "_lifetime": [5, 5]})", 1.2f, 30},
    };
    for (const auto& c : cases) {
        // Dropping the case's opening brace splices its fields into the component object already
        // begun here. The case's own closing brace then ends that object.
        const std::string json = std::string(R"({"name": "Burst", "components": [{"type": "ParticleEmitter", "_maxParticles": 500, )") +
                                 c.json.substr(1) + "]}";
        TemplateFixture g(json);
        ParticleEmitter& e = g.Instantiate();
        e.Play();
        // With a time of 0 no frame runs, so the first burst has to come from Play itself.
        for (float t = 0; t < c.at - 1e-4f; t += Frame) g.app.Frame(Frame);
        EXPECT_NEAR(e.ParticleCount(), c.expected, 1) << c.name;
    }
}

TEST(ParticleEmission, AFullStoreSkipsNewParticlesInsteadOfGrowing) {
    EmitterFixture f;
    f.emitter.SetMaxParticles(40);
    f.emitter.SetLifetime({10, 10});
    f.emitter.Emit(25);
    f.emitter.Emit(25);
    // Of the 50 asked for, the second call can place only 15 beside the first 25.
    EXPECT_EQ(f.emitter.ParticleCount(), 40);
    EXPECT_EQ(f.emitter.Capacity(), 40);
}

TEST(ParticleEmission, EmittingAtAPointBurstsThereWithoutMovingTheEmitter) {
    EmitterFixture f;
    f.emitter.SetSpeed({0, 0});
    f.emitter.SetGravity({0, 0, 0});
    f.emitter.Emit(5, {10, 2, 30});
    ASSERT_EQ(f.emitter.ParticleCount(), 5);
    // No frame has run, so these are the start positions, untouched by any motion.
    for (const Particle& p : f.emitter.Particles()) EXPECT_NEAR(glm::length(p.position - Vector3{10, 2, 30}), 0, 1e-4f);
    EXPECT_EQ(f.object.GetTransform().Position(), (Vector3{0, 0, 0}));
}

TEST(ParticleMotion, ParticlesFallUnderGravityAndDieAtTheEndOfTheirLife) {
    EmitterFixture f;
    f.emitter.SetSpeed({0, 0});
    f.emitter.SetGravity({0, -10, 0});
    f.emitter.SetLifetime({1, 1});
    f.emitter.Emit(3);
    f.Run(0.5f);
    // A discrete sum over 30 frames gives about 1.21 or 1.29, depending on whether position or
    // velocity is stepped first; the tolerance of 0.1 admits both.
    ASSERT_EQ(f.emitter.ParticleCount(), 3);
    // Half a second of free fall: 1/2 g t² = 1.25, within a frame's stepping.
    for (const Particle& p : f.emitter.Particles()) EXPECT_NEAR(p.position.y, -1.25f, 0.1f);
    // Brings the total to 1.05 s, three frames past the lifetime, so rounding at the boundary
    // cannot matter.
    f.Run(0.55f);
    EXPECT_EQ(f.emitter.ParticleCount(), 0);
}

TEST(ParticleMotion, StartDirectionsStayInsideTheConeAboutTheEmittersUp) {
    EmitterFixture f;
    f.emitter.SetMaxParticles(300);
    f.emitter.SetGravity({0, 0, 0});
    f.emitter.SetSpeed({1, 1});
    f.object.GetTransform().SetLocalEulerAngles({90, 0, 0});  // up turns to the world's forward
    f.emitter.Emit(300);
    // For a unit direction, z is the cosine of its angle to the cone's axis, so the minimum
    // belongs to the widest particle. It must stay above cos 25° = 0.906 yet fall below 0.95,
    // about 18°. With no particles it would stay at 1 and fail the second check.
    float minForward = 1;
    for (const Particle& p : f.emitter.Particles()) minForward = std::min(minForward, glm::normalize(p.velocity).z);
    EXPECT_GT(minForward, std::cos(25.0f * 3.14159f / 180) - 1e-3f);  // the default cone: 25° half angle
    EXPECT_LT(minForward, 0.95f) << "every particle flew straight ahead: the cone has no width";
}

TEST(ParticleMotion, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (const ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        EmitterFixture f;
        f.emitter.SetSpace(space);
        f.emitter.SetSpeed({0, 0});
        f.emitter.SetGravity({0, 0, 0});
        f.emitter.SetLifetime({5, 5});
        f.emitter.Emit(1);
        // The move comes after the emission. With no speed or gravity, a local particle keeps its
        // offset and its world z becomes 10, while a world particle stays at 0.
        f.object.GetTransform().SetPosition({0, 0, 10});
        f.Run(0.1f);
        const Particle& p = f.emitter.Particles()[0];
        const Vector3 world = space == ParticleSpace::World ? p.position : f.object.GetTransform().TransformPoint(p.position);
        EXPECT_NEAR(world.z, space == ParticleSpace::World ? 0.0f : 10.0f, 1e-4f) << static_cast<int>(space);
    }
}

TEST(ParticleLifetime, SizeAndColourFollowTheirLifetimeKeys) {
    TemplateFixture f(R"({"name": "Burst", "components": [{"type": "ParticleEmitter", "_bursts": [[0, 1]],
        "_lifetime": [2, 2], "_size": [0.5, 0.5], "_sizeOverLifetime": [1, 0], "_startColors": ["#FF0000"],
        "_colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "_speed": [0, 0]}]})");
    ParticleEmitter& e = f.Instantiate();
    e.Play();
    // Values run linearly between two keys: at age 1.8 of 2 the particle is 0.9 through its life,
    // so size is 0.5 x 0.1 = 0.05 and alpha 0.1. Red stays pure because the lifetime colour
    // multiplies the start colour rather than replacing it.
    const struct { float age; float size; float alpha; } cases[] = {{0.0f, 0.5f, 1.0f}, {1.0f, 0.25f, 0.5f}, {1.8f, 0.05f, 0.1f}};
    float age = 0;
    for (const auto& c : cases) {
        // Age carries over between cases, so each one only runs the frames still needed.
        for (; age < c.age - 1e-4f; age += Frame) f.app.Frame(Frame);
        ASSERT_EQ(e.ParticleCount(), 1);
        const Particle& p = e.Particles()[0];
        EXPECT_NEAR(e.SizeAt(p), c.size, 0.02f) << "at " << c.age;
        EXPECT_NEAR(e.ColorAt(p).a, c.alpha, 0.02f) << "at " << c.age;
        EXPECT_NEAR(e.ColorAt(p).r, 1.0f, 1e-4f);
        EXPECT_NEAR(e.ColorAt(p).g, 0.0f, 1e-4f);
    }
}

TEST(ParticleLifetime, StopEndsEmissionAndClearingEndsTheParticlesToo) {
    EmitterFixture f;
    f.emitter.SetRate(100);
    f.emitter.SetDuration(10);
    f.emitter.SetLifetime({5, 5});
    f.emitter.Play();
    f.Run(0.2f);
    ASSERT_GT(f.emitter.ParticleCount(), 10);
    f.emitter.Stop();
    // About 20 particles by now. Their 5 s lifetime outlasts the next 0.2 s, so any change in the
    // count is an error.
    const int left = f.emitter.ParticleCount();
    f.Run(0.2f);
    EXPECT_FALSE(f.emitter.IsPlaying());
    EXPECT_EQ(f.emitter.ParticleCount(), left) << "a stopped emitter emitted, or its particles died early";
    EXPECT_TRUE(f.emitter.IsAlive());
    f.emitter.Stop(true);
    EXPECT_EQ(f.emitter.ParticleCount(), 0);
    EXPECT_FALSE(f.emitter.IsAlive());
}

TEST(ParticleLifetime, AOneShotEffectGoesOnceItHasPlayedOut) {
    TemplateFixture f(R"({"name": "Burst", "components": [{"type": "ParticleEmitter", "_playOnAwake": true,
        "_destroyWhenDone": true, "_bursts": [[0, 5]], "_duration": 0.2, "_lifetime": [0.3, 0.3]}]})");
    // The Ref turns false when the emitter is destroyed, which a plain reference could not show.
    Ref<ParticleEmitter> e(&f.Instantiate());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ParticleCount(), 5) << "play on awake bursts at once";
    // 15 frames are 0.25 s, past the 0.2 s duration but short of the 0.3 s lifetime; the next 20
    // bring it to 0.58 s.
    for (int i = 0; i < 15; ++i) f.app.Frame(Frame);
    EXPECT_TRUE(e) << "gone before its particles died";
    for (int i = 0; i < 20; ++i) f.app.Frame(Frame);
    EXPECT_FALSE(e) << "a played-out one-shot effect stays in the scene";
}

TEST(ParticleClock, EffectsRunOnScaledGameTimeAndLeaveTheGamesRandomSourceAlone) {
    EmitterFixture f;
    f.emitter.SetRate(60);
    f.emitter.SetDuration(10);
    f.emitter.SetLifetime({5, 5});
    f.emitter.Play();
    // The draw is made on a copy of the generator, so looking at its next value does not advance
    // the game's own sequence.
    const uint64_t before = Random(f.app.GetRandom()).NextU64();
    f.app.GetClock().SetTimeScale(0);
    f.Run(0.5f);
    EXPECT_EQ(f.emitter.ParticleCount(), 0) << "a paused game's effect moved on";
    f.app.GetClock().SetTimeScale(1);
    f.Run(0.5f);
    EXPECT_NEAR(f.emitter.ParticleCount(), 30, 1);
    EXPECT_EQ(Random(f.app.GetRandom()).NextU64(), before) << "an effect drew from the game's random source";
    // Disabled emitters leave the driver and stand still.
    EXPECT_EQ(f.driver.Count(), 1);
    f.emitter.SetEnabled(false);
    EXPECT_EQ(f.driver.Count(), 0);
    const int count = f.emitter.ParticleCount();
    // The 10 s cycle still has time left, so an emitter that was still driven would add about 30
    // particles here.
    f.Run(0.5f);
    EXPECT_EQ(f.emitter.ParticleCount(), count);
}

TEST(ParticleTemplates, BadValuesFailNamingTheField) {
    // An unknown word, a material value that is refused, a burst with a time but no count, and a
    // single number where a pair belongs.
    const struct { const char* json; const char* field; } cases[] = {
        {R"("_space": "screen")", "_space"},
        {R"("_material": "smoke")", "_material"},
        {R"("_bursts": [[0]])", "_bursts"},
        {R"("_lifetime": 2)", "_lifetime"},
    };
    for (const auto& c : cases) {
        TemplateFixture f(std::string(R"({"name": "Burst", "components": [{"type": "ParticleEmitter", )") + c.json + "}]}");
        try {
            f.Instantiate();
            // Reached only when the bad value raised nothing; the loop still goes on to the other
            // cases.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}
