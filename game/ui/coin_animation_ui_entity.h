#pragma once
// Coins that burst out around a point and fly one after another to a target (the coin
// counter), calling back as each arrives so the counter can count up. The sample image
// is the look of one coin; it stays hidden and every coin is a fresh copy of it.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"

#include <cstdint>
#include <functional>

namespace Velmora::Platform {
class Random;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IAudioManager;

class CoinAnimationUIEntity final : public Core::ImprovedBehaviour {
public:
    static constexpr float SpreadRadius = 120.0f;
    static constexpr float MinSpread = 0.25f;
    static constexpr float MaxSpread = 0.75f;
    static constexpr float FadeInDuration = 0.25f;
    static constexpr float FlightDuration = 0.5f;
    static constexpr float FadeOutDuration = 0.25f;

    static void Describe(Platform::Fields<CoinAnimationUIEntity>& f);
    void Inject(const Platform::Container& container);

    // `amount` coins; coin i starts i / amount s in and arrives 0.75 s later, reporting
    // Lerp(min, max, (i + 1) / amount); onComplete runs once the last copy is gone,
    // (amount - 1) / amount + 1 s after the start. No coins: onComplete at once.
    void PlayAnimation(int32_t amount, int32_t min, int32_t max, const Platform::Vector3& targetPosition,
                       std::function<void(float)> onUpdated, std::function<void()> onComplete);

    Platform::Ref<Platform::Image> _sampleImage;

private:
    void Awake() override;
    Platform::Image& MakeCoin();

    Platform::TweenSystem* _tweens = nullptr;  // the application's; outlives every scene
    Platform::Random* _random = nullptr;       // the application's seeded source
    IAudioManager* _audio = nullptr;           // the application's; each arriving coin ticks
};

}  // namespace Velmora::Game
