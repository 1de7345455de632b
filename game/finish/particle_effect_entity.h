#pragma once
// A burst of particles placed in a scene template. The engine draws no particles yet, so
// this records that the effect was asked to play; the renderer (or a later engine
// facility) reads it. The finish collects every one in its subtree.
#include "platform/assets/fields.h"
#include "platform/scene/component.h"

namespace Velmora::Game {

class ParticleEffectEntity final : public Platform::Component {
public:
    static void Describe(Platform::Fields<ParticleEffectEntity>& f) { f.Field("_duration", &ParticleEffectEntity::_duration); }

    void Play() { ++_playCount; }
    int PlayCount() const { return _playCount; }
    float Duration() const { return _duration; }

private:
    float _duration = 1.0f;  // seconds one burst lasts on screen
    int _playCount = 0;
};

}  // namespace Velmora::Game
