#pragma once
// The bursts that answer the player's moves on the track: a sparkle where a chip joins
// the chain, a spray of chips where an obstacle knocks them off, a ring of dust and
// sparks where a challenge's prize lands. Each is one world-space
// emitter of the scene that bursts at the spot, so a whole level of pickups spawns no
// objects and allocates nothing.
#include "platform/assets/fields.h"
#include "platform/math/math.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Velmora::Game {

class FeedbackEffectsEntity final : public Platform::Component {
public:
    static void Describe(Platform::Fields<FeedbackEffectsEntity>& f) {
        using E = FeedbackEffectsEntity;
        f.Field("_collectEmitter", &E::_collectEmitter).Field("_collectCount", &E::_collectCount);
        f.Field("_knockOffEmitter", &E::_knockOffEmitter).Field("_knockOffCount", &E::_knockOffCount);
        f.Field("_prizeLandingEmitter", &E::_prizeLandingEmitter).Field("_prizeLandingCount", &E::_prizeLandingCount);
    }

    void PlayCollect(const Platform::Vector3& at) {
        if (_collectEmitter) _collectEmitter->Emit(_collectCount, at);
    }
    void PlayKnockOff(const Platform::Vector3& at) {
        if (_knockOffEmitter) _knockOffEmitter->Emit(_knockOffCount, at);
    }

    void PlayPrizeLanding(const Platform::Vector3& at) {
        if (_prizeLandingEmitter) _prizeLandingEmitter->Emit(_prizeLandingCount, at);
    }

    Platform::Ref<Platform::ParticleEmitter> _collectEmitter;
    Platform::Ref<Platform::ParticleEmitter> _knockOffEmitter;
    Platform::Ref<Platform::ParticleEmitter> _prizeLandingEmitter;

private:
    int _collectCount = 8;
    int _knockOffCount = 14;
    int _prizeLandingCount = 40;
};

}  // namespace Velmora::Game
