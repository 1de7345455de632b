#pragma once
// Coins that burst out around a point and fly one after another to a target (the coin
// counter), calling back as each arrives so the counter can count up. The coins are
// UI-space particles of the emitter on the entity's own object: one store made with the
// template, nothing made per coin or per frame. The sample image is the look of one coin
// (its sprite, colour and size); it stays hidden.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"

#include <cstdint>
#include <functional>

namespace Velmora::Platform {
class ParticleEmitter;
class Random;
class Screen;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IAudioManager;

class CoinAnimationUIEntity final : public Core::ImprovedBehaviour {
public:
    static constexpr float SpreadRadius = 120.0f;  // canvas units about the sample coin
    static constexpr float MinSpread = 0.25f;
    static constexpr float MaxSpread = 0.75f;
    static constexpr float FadeInDuration = 0.25f;
    static constexpr float FlightDuration = 0.5f;
    static constexpr float FadeOutDuration = 0.25f;

    static void Describe(Platform::Fields<CoinAnimationUIEntity>& f);
    void Inject(const Platform::Container& container);

    // `amount` coins; coin i starts i / amount s in, shows over 0.25 s where it appeared,
    // flies 0.5 s to `targetPoint` (screen points, the UI's space) and reports
    // Lerp(min, max, (i + 1) / amount) as it lands; onComplete runs once the last coin has
    // faded out there, (amount - 1) / amount + 1 s after the start. No coins, or nothing
    // to draw them with: the count goes to max and onComplete runs at once. A flight
    // started while another is under way ends the earlier one's count first.
    void PlayAnimation(int32_t amount, int32_t min, int32_t max, const Platform::Vector3& targetPoint,
                       std::function<void(float)> onUpdated, std::function<void()> onComplete);

    bool IsFlying() const { return _amount > 0; }
    // Where the coins appear: the sample coin's centre in screen points.
    Platform::Vector3 StartPoint() const;

    Platform::Ref<Platform::Image> _sampleImage;

private:
    void Awake() override;
    // After the particle driver's step of the frame, so a coin is counted the frame it lands.
    void LateUpdate() override;
    // Reports every coin up to `arrived` that has not been reported; ends the flight once
    // every coin is reported and none is left on screen (or none can be any more).
    void Report(int arrived, bool ended);

    Platform::Ref<Platform::ParticleEmitter> _emitter;  // on our own object
    const Platform::Screen* _screen = nullptr;          // the front end's; none in a headless game
    Platform::Random* _random = nullptr;                // the application's seeded source
    IAudioManager* _audio = nullptr;                    // the application's; each arriving coin ticks

    // The flight under way (amount 0: none).
    int32_t _amount = 0;
    int32_t _reported = 0;
    float _min = 0, _max = 0;
    std::function<void(float)> _onUpdated;
    std::function<void()> _onComplete;
};

}  // namespace Velmora::Game
