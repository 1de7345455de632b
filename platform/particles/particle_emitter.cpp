/*
 * Runs one particle effect from a pool in which the first _count entries of _particles are the
 * live ones. Awake prepares the pool and enabling joins the scene's driver, if there is one;
 * Simulate then emits what is due, ages and moves the live particles and drops the dead. Play,
 * Stop, Emit and Launch change what is emitted between steps, and new particles pass through
 * Spawn, which draws its variation from the emitter's own random state. SizeAt and ColorAt work
 * out a particle's look from its age and change nothing.
 */
#include "platform/particles/particle_emitter.h"

#include "platform/particles/particle_driver.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

namespace {
// Seeds differ per emitter, so two effects started together do not look the same.
uint64_t NextSeed() {
    static uint64_t counter = 0x9E3779B97F4A7C15ull;
    // Adding an odd constant modulo 2^64 does not repeat a value until 2^64 calls have passed.
    counter += 0x9E3779B97F4A7C15ull;
    return counter;
}
}  // namespace

ParticleEmitter::~ParticleEmitter() {
    // The driver keeps plain pointers, so the emitter must leave its list before the memory goes.
    if (_driver) _driver->Remove(*this);
}

void ParticleEmitter::Awake() {
    // Play can spawn at once, so the seed, the pool and the burst order must be ready before it.
    // Bursts are sorted by time (x) because _nextBurst only walks forward through them.
    _random = NextSeed();
    _particles.resize(static_cast<size_t>(std::max(_maxParticles, 0)));
    std::sort(_bursts.begin(), _bursts.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    if (_playOnAwake) Play();
}

void ParticleEmitter::OnEnable() {
    if (ParticleDriver* driver = ParticleDriver::For(System())) driver->Add(*this);
}

void ParticleEmitter::OnDisable() {
    if (_driver) _driver->Remove(*this);
}

// Shrinking cuts live particles from the end of the pool, whatever their age.
void ParticleEmitter::SetMaxParticles(int count) {
    _maxParticles = std::max(count, 0);
    _particles.resize(static_cast<size_t>(_maxParticles));
    _count = std::min(_count, _maxParticles);
}

// Restarts the emission from time 0 but leaves the particles already in flight alone.
void ParticleEmitter::Play() {
    _playing = true;
    _time = 0;
    _rateCarry = 0;
    _nextBurst = 0;
    ++_playCount;
    // Bursts at time 0 go out at once, so an effect played this frame shows this frame.
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].x <= 0)
        Emit(static_cast<int>(_bursts[_nextBurst++].y));
}

// Without clear, the live particles finish their lives, since Simulate moves them whether or not
// the emitter is playing.
void ParticleEmitter::Stop(bool clear) {
    _playing = false;
    if (clear) _count = 0;
}

// Particles beyond the capacity are dropped, not postponed.
void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count && _count < Capacity(); ++i)
        Spawn(_space == ParticleSpace::World ? GetTransform().Position() : Vector3{0, 0, 0});
}

// Unlike Emit with a world position, this takes the point in the emitter's own simulation space,
// unconverted. A delay of 0.5 starts the age at -0.5: the particle holds a slot, but stays still
// and has size 0 until its age reaches 0.
bool ParticleEmitter::Launch(const Vector3& at, float delay) {
    if (_count >= Capacity()) return false;
    Spawn(at);
    Particle& p = _particles[static_cast<size_t>(_count - 1)];
    p.age = -std::max(delay, 0.0f);
    return true;
}

void ParticleEmitter::Emit(int count, const Vector3& worldPosition) {
    Vector3 origin = worldPosition;
    if (_space == ParticleSpace::Local) origin = GetTransform().InverseTransformPoint(worldPosition);
    for (int i = 0; i < count && _count < Capacity(); ++i) Spawn(origin);
}

float ParticleEmitter::Next01() {
    // xorshift64*: cheap, and the effect's own.
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    // The top 24 bits give 0 to 16777215, which a float holds exactly, so the result is in [0, 1)
    // and never 1.
    return static_cast<float>((_random * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

float ParticleEmitter::Range(const Vector2& r) { return r.x + (r.y - r.x) * Next01(); }

// The caller must have checked that a slot is free. The slot may hold a dead particle's values, so
// they are overwritten here.
void ParticleEmitter::Spawn(const Vector3& origin) {
    Particle& p = _particles[static_cast<size_t>(_count++)];
    // A direction in the cone about up: uniform in the cap's solid angle.
    const float cosMax = std::cos(Math::Clamp(_cone, 0.0f, 180.0f) * Math::Deg2Rad);
    // A cone of 0 gives straight up, 90 the upper half sphere and 180 the full sphere.
    const float cz = 1 - Next01() * (1 - cosMax);
    const float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    const float phi = Next01() * 2 * Math::Pi;
    Vector3 dir{sz * std::cos(phi), cz, sz * std::sin(phi)};
    Vector3 offset{0, 0, 0};
    if (_radius > 0) {
        // The cube root spreads points evenly through the ball: a draw of 0.125 gives half the
        // radius, which encloses an eighth of the volume.
        const float u = Next01() * 2 - 1, a = Next01() * 2 * Math::Pi, r = _radius * std::cbrt(Next01());
        const float s = std::sqrt(std::max(0.0f, 1 - u * u));
        offset = Vector3{s * std::cos(a), u, s * std::sin(a)} * r;
    }
    if (_space == ParticleSpace::World) {
        const Quaternion q = GetTransform().Rotation();
        dir = q * dir;
        offset = q * offset;
    }
    p.position = origin + offset;
    p.origin = p.position;
    p.velocity = dir * Range(_speed);
    p.color = _startColors.empty() ? Color::White()
                                   : _startColors[std::min(_startColors.size() - 1,
                                                           static_cast<size_t>(Next01() * static_cast<float>(_startColors.size())))];
    p.age = 0;
    // The minimum keeps SizeAt and ColorAt from dividing by zero.
    p.lifetime = std::max(Range(_lifetime), 1e-3f);
    p.size = Range(_size);
    p.rotation = Next01() * 360;
    p.spin = Range(_spin);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    if (_playing) {
        _time += dt;
        // Bursts whose time falls in this step, then the rate's share of it.
        while (_nextBurst < _bursts.size() && _bursts[_nextBurst].x <= _time) Emit(static_cast<int>(_bursts[_nextBurst++].y));
        // The fraction is carried over: at rate 10 and steps of 0.25, the first makes 2.5, emits 2
        // and keeps 0.5, and the next emits 3.
        _rateCarry += _rate * dt;
        const int due = static_cast<int>(_rateCarry);
        _rateCarry -= static_cast<float>(due);
        Emit(due);
        if (_time >= _duration) {
            if (_loop && _duration > 0) {
                // With a duration of 2, a time of 2.3 wraps to 0.3, and bursts up to 0.3 go out
                // again in this same step.
                _time = std::fmod(_time, _duration);
                _nextBurst = 0;
                while (_nextBurst < _bursts.size() && _bursts[_nextBurst].x <= _time)
                    Emit(static_cast<int>(_bursts[_nextBurst++].y));
            } else {
                _playing = false;
            }
        }
    }
    // In local space gravity pulls along the world's axes all the same.
    Vector3 gravity = _gravity;
    if (_space == ParticleSpace::Local) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from
    // reversing it.
    const float keep = _drag > 0 ? std::max(0.0f, 1 - _drag * dt) : 1.0f;
    const bool seeking = _hasTarget;
    const float travelStart = _travel.x;
    const float travelLength = std::max(_travel.y - _travel.x, 0.0f);
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        const float before = p.age;
        p.age += dt;
        if (p.age < 0) {  // launched with a delay: not begun yet
            ++i;
            continue;
        }
        if (p.age >= p.lifetime) {
            // A particle that dies in the step that completes its travel still counts as arrived.
            // Comparing the age before and after the step counts it once.
            if (seeking && before < travelStart + travelLength && p.age >= travelStart + travelLength) ++_arrivals;
            // The last live particle takes the dead one's slot: order does not matter.
            p = _particles[static_cast<size_t>(--_count)];
            // The index stays put, so the particle just moved into this slot gets its own step.
            continue;
        }
        p.rotation += p.spin * dt;
        if (seeking && p.age >= travelStart) {
            // On its way to the target, out-quadratic, and resting there once arrived.
            const float t = travelLength > 0 ? Math::Clamp01((p.age - travelStart) / travelLength) : 1.0f;
            // Halfway through the time, three quarters of the way is covered.
            const float eased = t * (2 - t);
            p.position = p.origin + (_target - p.origin) * eased;
            if (t >= 1 && before < travelStart + travelLength) ++_arrivals;
            ++i;
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // The origin follows the free flight, so the travel to the target starts where that flight
        // ended, without a jump.
        p.origin = p.position;
        ++i;
    }
    // The play count keeps an emitter that has not been played yet from destroying its object.
    if (_destroyWhenDone && !IsAlive() && _playCount > 0) Object::Destroy(&GetGameObject());
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    if (p.age < 0) return 0;
    const float t = Math::Clamp01(p.age / p.lifetime);
    return p.size * (_sizeOverLifetime.x + (_sizeOverLifetime.y - _sizeOverLifetime.x) * t);
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    if (p.age < 0) return p.color.WithAlpha(0);
    if (_colorOverLifetime.empty()) return p.color;
    const float t = Math::Clamp01(p.age / p.lifetime);
    Color k = _colorOverLifetime.front();
    if (_colorOverLifetime.size() > 1) {
        const float x = t * static_cast<float>(_colorOverLifetime.size() - 1);
        // With three colours, t = 0.75 gives x = 1.5, halfway between the second and third. The
        // cap keeps i + 1 valid at t = 1, where f becomes 1 and the last colour is reached.
        const size_t i = std::min(static_cast<size_t>(x), _colorOverLifetime.size() - 2);
        const float f = x - static_cast<float>(i);
        const Color& a = _colorOverLifetime[i];
        const Color& b = _colorOverLifetime[i + 1];
        k = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
    }
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

}  // namespace Velmora::Platform
