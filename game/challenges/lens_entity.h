#pragma once
// A bet box in front of a challenge, one per outcome (several boxes may share one). Chain
// tokens that enter it become bets on its outcome; the runner entering it closes the
// betting and starts the challenge. Its label shows the coin value of the bet.
#include "platform/assets/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <cstdint>

namespace Velmora::Platform {
class Collider;
class Container;
class TextLabel;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class BaseChallengeEntity;
class IHyperCasualPreferencesManager;

class LensEntity final : public Platform::Component {
public:
    static void Describe(Platform::Fields<LensEntity>& f);
    void Inject(Platform::Container& container);

    int32_t Index() const { return _index; }
    BaseChallengeEntity* ChallengeEntity() const { return _challengeEntity.Get(); }
    Platform::Collider* TriggerCollider() const { return _triggerCollider.Get(); }
    Platform::TextLabel* BetTMP() const { return _betTMP.Get(); }

    // Empty for 0; else the coin text of amount × the profile's income (in 64 bits).
    void UpdateBetText(int amount);
    void DisableTriggerCollider();
    void EnableTriggerCollider();

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::TextLabel> _betTMP;
    int32_t _index = 0;
    IHyperCasualPreferencesManager* _preferences = nullptr;  // application service, outlives every level
    Platform::Ref<BaseChallengeEntity> _challengeEntity;
    Platform::Ref<Platform::Collider> _triggerCollider;
};

}  // namespace Velmora::Game
