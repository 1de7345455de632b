#pragma once
// A particle effect: an emitter described by template data that spawns short-lived
// particles (bursts at set times and a steady rate), moves them under a start speed in a
// cone about its up axis, gravity and drag, and changes their size and colour over their
// lifetime. The particle driver advances every playing emitter on the game clock (scaled
// time); the renderer draws each live particle as a camera-facing quad of the emitter's
// material. The particle store is sized once, on creation, to `_maxParticles`: emitting,
// updating and dying allocate nothing, and an emitter that is full skips new particles.
//
// Particles of a world-space emitter stay where they were born when the emitter moves
// (sparks left behind); those of a local-space emitter move with it (a glow that follows).
// `Emit(count, at)` bursts at another world position, so one world-space emitter serves
// every pickup of a level without being moved or copied.
//
// Particles of a UI-space emitter live in screen points (pixels, origin bottom-left, the
// space of the UI's element rects) and are drawn by the UI pass at the emitter's place in
// the UI order, with the emitter's sprite (none: its material's shape); their size is in
// pixels too. With a target set, every particle travels from where it stands to the
// target between the ages `_travel` gives (out-quadratic) and stays there for the rest of
// its life; `Arrivals()` counts those that got there. `Launch(at, delay)` sends one
// particle whose life starts `delay` seconds later, unseen until then: a stream of coins
// flying one after another to a counter is one emitter, with nothing made per coin.
#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Velmora::Platform {

template <typename T>
class Fields;

class ParticleDriver;

enum class ParticleSpace { Local = 0, World = 1, Ui = 2 };
// What the renderer draws each particle with; one batched draw per material.
enum class ParticleMaterial { Disc = 0, Square = 1, Spark = 2 };

struct Particle {
    Vector3 position;  // world or emitter-local, after the emitter's space
    Vector3 velocity;
    Vector3 origin;    // where a particle with a target set out from
    Color color;       // start colour; the colour over lifetime multiplies it
    float age = 0;     // below 0: launched with a delay and not yet begun
    float lifetime = 1;
    float size = 1;    // start size in world units; the size over lifetime multiplies it
    float rotation = 0;  // degrees about the view axis
    float spin = 0;      // degrees per second
};

class ParticleEmitter final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<ParticleEmitter>& f);
    ~ParticleEmitter() override;

    // Starts (or restarts) the emitter's cycle: bursts and rate from time 0. Particles
    // already alive live on.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _count = 0; }
    // Spawns `count` particles now, at the emitter (or at a world position).
    void Emit(int count);
    void Emit(int count, const Vector3& worldPosition);
    // One particle at a position of the emitter's space (world; local; screen points for
    // UI space) whose life begins `delay` seconds from now. False when the store is full.
    bool Launch(const Vector3& at, float delay);

    // Particles head for this point of the emitter's space between the ages of `_travel`.
    void SetTarget(const Vector3& target) { _target = target; _hasTarget = true; }
    void ClearTarget() { _hasTarget = false; }
    bool HasTarget() const { return _hasTarget; }
    const Vector3& Target() const { return _target; }
    void SetTravel(const Vector2& ages) { _travel = ages; }
    const Vector2& Travel() const { return _travel; }
    // Particles that reached the target since the emitter was made or the count reset.
    int Arrivals() const { return _arrivals; }
    void ResetArrivals() { _arrivals = 0; }

    // One step of `deltaTime` seconds: emission, motion, ageing. The driver calls it.
    void Simulate(float deltaTime);

    bool IsPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || _count > 0; }
    int ParticleCount() const { return _count; }
    int Capacity() const { return static_cast<int>(_particles.size()); }
    int PlayCount() const { return _playCount; }
    std::span<const Particle> Particles() const { return {_particles.data(), static_cast<size_t>(_count)}; }

    // Size and colour of a particle after its age (for the renderer).
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    ParticleSpace Space() const { return _space; }
    ParticleMaterial Material() const { return _material; }
    float Duration() const { return _duration; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    void SetRate(float perSecond) { _rate = perSecond < 0 ? 0 : perSecond; }
    void SetMaxParticles(int count);
    void SetLifetime(const Vector2& range) { _lifetime = range; }
    void SetSpeed(const Vector2& range) { _speed = range; }
    void SetGravity(const Vector3& g) { _gravity = g; }
    void SetSpace(ParticleSpace s) { _space = s; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetMaterial(ParticleMaterial m) { _material = m; }
    void SetStartColor(const Color& c) { _startColors.assign(1, c); }
    void SetSize(const Vector2& range) { _size = range; }
    void SetRadius(float r) { _radius = r; }
    void SetColorOverLifetime(std::vector<Color> keys) { _colorOverLifetime = std::move(keys); }
    // The picture a UI-space particle is drawn with (an asset path; empty: the material's shape).
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string assetPath) { _sprite = std::move(assetPath); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleDriver;

    void Spawn(const Vector3& origin);
    float Range(const Vector2& r);
    float Next01();

    // Designer fields.
    float _duration = 1;          // seconds of one cycle (bursts and rate)
    bool _loop = false;           // start the cycle again at its end
    bool _playOnAwake = false;
    int _maxParticles = 64;
    float _rate = 0;              // particles per second while playing
    std::vector<Vector2> _bursts; // [time in the cycle, count]
    Vector2 _lifetime{1, 1};      // seconds, drawn between the two
    Vector2 _speed{1, 2};         // units per second
    Vector2 _size{0.2f, 0.3f};    // world units
    Vector2 _spin{0, 0};          // degrees per second
    float _cone = 25;             // half angle about the emitter's up axis, degrees
    float _radius = 0;            // particles start anywhere in this sphere
    Vector3 _gravity{0, -9.81f, 0};
    float _drag = 0;              // fraction of speed lost per second
    Vector2 _sizeOverLifetime{1, 1};  // size multiplier at birth and at death
    std::vector<Color> _startColors;  // one drawn per particle (empty: white)
    std::vector<Color> _colorOverLifetime;  // keys spread evenly over the life (empty: no change)
    ParticleSpace _space = ParticleSpace::World;
    ParticleMaterial _material = ParticleMaterial::Disc;
    bool _destroyWhenDone = false;  // the object goes once it has played out (one-shot effects)
    Vector2 _travel{0, 0};          // ages (s) between which particles fly to the target
    std::string _sprite;            // UI space: the picture of one particle

    // State.
    std::vector<Particle> _particles;  // capacity slots; the first _count are alive
    int _count = 0;
    bool _playing = false;
    float _time = 0;        // in the current cycle
    float _rateCarry = 0;   // fractional particles owed by the rate
    size_t _nextBurst = 0;
    int _playCount = 0;
    Vector3 _target{0, 0, 0};
    bool _hasTarget = false;
    int _arrivals = 0;
    uint64_t _random = 0;   // the effect's own draws: particles never shift the game's random source
    ParticleDriver* _driver = nullptr;
};

}  // namespace Velmora::Platform
