/*
 * Launches a burst of coin particles and turns their landings into count-up callbacks.
 * PlayAnimation stores the flight's range and callbacks, sets up the emitter and launches the
 * coins with staggered delays. LateUpdate then polls the emitter and hands its arrivals to Report,
 * which ticks the sound, updates the count and closes the flight. A positive _amount marks a
 * flight under way, and _reported is how many of its coins have been counted.
 */
#include "game/ui/coin_animation_ui_entity.h"

#include "game/audio/iaudio_manager.h"
#include "platform/app/random.h"
#include "platform/camera/screen.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_element_rect.h"
#include "utils/random_helper.h"

#include <algorithm>
#include <utility>

namespace Velmora::Game {

void CoinAnimationUIEntity::Describe(Platform::Fields<CoinAnimationUIEntity>& f) {
    f.Field("_sampleImage", &CoinAnimationUIEntity::_sampleImage);
}

void CoinAnimationUIEntity::Inject(const Platform::Container& container) {
    // Screen and audio may be null and are checked at each use; the random source is required, as
    // PlayAnimation dereferences it unchecked.
    _screen = container.TryResolve<Platform::Screen>();
    _random = &container.Resolve<Platform::Random>();
    _audio = container.TryResolve<IAudioManager>();
}

void CoinAnimationUIEntity::Awake() {
    ImprovedBehaviour::Awake();
    if (auto* emitter = GetGameObject().GetComponent<Platform::ParticleEmitter>()) {
        _emitter = Platform::Ref<Platform::ParticleEmitter>(*emitter);
        if (_sampleImage) {
            emitter->SetSprite(_sampleImage->Sprite());
            emitter->SetStartColor(_sampleImage->GetColor());
        }
    }
    // Hidden only after its look was read; its rectangle still gives the start point and coin size
    // later.
    if (_sampleImage) _sampleImage->GetGameObject().SetActive(false);
}

Platform::Vector3 CoinAnimationUIEntity::StartPoint() const {
    const Platform::GameObject& from = _sampleImage ? _sampleImage->GetGameObject() : GetGameObject();
    if (!_screen) return from.GetTransform().Position();
    const Platform::Vector2 c = Platform::UiElementRect(from, *_screen).Center();
    return {c.x, c.y, 0};
}

void CoinAnimationUIEntity::PlayAnimation(int32_t amount, int32_t min, int32_t max,
                                          const Platform::Vector3& targetPoint,
                                          std::function<void(float)> onUpdated, std::function<void()> onComplete) {
    if (_amount > 0) Report(_amount, true);  // an earlier flight ends its count first
    Platform::ParticleEmitter* emitter = _emitter.Get();
    // With no coins only onComplete runs; with coins but no usable emitter the count jumps to max
    // first. Neither case leaves a flight open.
    if (amount <= 0 || !emitter || !emitter->IsActiveAndEnabled()) {
        if (onUpdated && amount > 0) onUpdated(static_cast<float>(max));
        if (onComplete) onComplete();
        return;
    }
    _amount = amount;
    _reported = 0;
    _min = static_cast<float>(min);
    _max = static_cast<float>(max);
    _onUpdated = std::move(onUpdated);
    _onComplete = std::move(onComplete);

    // One coin is the sample's size on screen; the burst spreads by the canvas's scale.
    const Platform::GameObject& sample = _sampleImage ? _sampleImage->GetGameObject() : GetGameObject();
    const float unit = _screen ? Platform::UiUnitScale(sample, *_screen) : 1.0f;
    float size = 64 * unit;
    if (_screen && _sampleImage) {
        const Platform::Rect r = Platform::UiElementRect(sample, *_screen);
        // The shorter side is taken, so a sample of 80 by 60 gives coins of size 60.
        size = std::min(r.width, r.height);
    }
    emitter->SetSize({size, size});
    emitter->SetTarget(targetPoint);
    // Travel fills 0.25 s to 0.75 s of a 1 s life, leaving the last 0.25 s to fade at the target.
    emitter->SetTravel({FadeInDuration, FadeInDuration + FlightDuration});
    emitter->SetLifetime({FadeInDuration + FlightDuration + FadeOutDuration,
                          FadeInDuration + FlightDuration + FadeOutDuration});
    // _reported restarts at 0, so arrivals left from an earlier flight would count new coins
    // before they land.
    emitter->Clear();
    emitter->ResetArrivals();
    const Platform::Vector3 centre = StartPoint();
    for (int32_t i = 0; i < amount; ++i) {
        const Platform::Vector2 direction = Utils::RandomHelper::OnUnitCircle(*_random);
        // The distance from the centre is 30 to 90 canvas units (0.25 to 0.75 of 120), scaled to
        // the screen.
        const float spread = _random->Range(MinSpread, MaxSpread) * SpreadRadius * unit;
        const Platform::Vector3 at = centre + Platform::Vector3{direction.x * spread, direction.y * spread, 0};
        // Four coins start at 0, 0.25, 0.5 and 0.75 s. If the emitter refuses one, the rest are
        // not launched, and Report counts them when the flight ends.
        if (!emitter->Launch(at, static_cast<float>(i) / static_cast<float>(amount))) break;
    }
}

void CoinAnimationUIEntity::LateUpdate() {
    if (_amount <= 0) return;
    Platform::ParticleEmitter* emitter = _emitter.Get();
    if (!emitter || !emitter->IsActiveAndEnabled()) {
        Report(_amount, true);  // the coins went with their emitter: the count still ends
        return;
    }
    // Arrivals alone cannot end the flight: landed coins are still fading, and fewer than _amount
    // may have been launched.
    Report(emitter->Arrivals(), emitter->ParticleCount() == 0);
}

void CoinAnimationUIEntity::Report(int arrived, bool ended) {
    if (ended) arrived = _amount;  // coins that could not fly still count
    const int32_t amount = _amount;
    // One pass catches up on several landings in a frame. With 4 coins from 100 to 200, the third
    // gives progress 0.75 and reports 175.
    while (_reported < std::min<int32_t>(arrived, amount)) {
        const int32_t i = _reported++;
        const float progress = static_cast<float>(i + 1) / static_cast<float>(amount);
        if (_audio) _audio->PlayCoinsCount(progress);
        if (_onUpdated) _onUpdated(Platform::Math::Lerp(_min, _max, progress));
        if (_amount != amount) return;  // the callback started another flight
    }
    if (!ended) return;
    // The state is cleared and the callback moved out before it runs, so onComplete can start a
    // new flight without having it wiped here.
    _amount = 0;
    auto onComplete = std::move(_onComplete);
    _onUpdated = nullptr;
    _onComplete = nullptr;
    if (onComplete) onComplete();
}

}  // namespace Velmora::Game
