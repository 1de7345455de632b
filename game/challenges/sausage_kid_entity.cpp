/*
 * Turns the eating clip's events into contest progress. OnAnimationEvent routes them by name:
 * OnTake shortens the plate list from the front, and OnBite raises the finish event once that list
 * is empty. Without an animator the play and speed calls do nothing.
 */
#include "game/challenges/sausage_kid_entity.h"

#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"

namespace Velmora::Game {

void SausageKidEntity::Describe(Platform::Fields<SausageKidEntity>& f) {
    f.Field("_hotDogGoes", &SausageKidEntity::_hotDogGoes);
}

void SausageKidEntity::Awake() {
    ImprovedBehaviour::Awake();
    _animator = GetComponentInChildren<Platform::Animator>(true);
}

void SausageKidEntity::PlayEatingAnimation() {
    if (_animator) _animator->SetTrigger(Eating);
}

void SausageKidEntity::PlayWinningAnimation() {
    // Returns to normal pace, since the drawn kid may have been sped up while eating.
    SetSpeed(WinningSpeed);
    if (_animator) _animator->SetTrigger(Winning);
}

void SausageKidEntity::PlayLosingAnimation() {
    SetSpeed(LosingSpeed);
    if (_animator) _animator->SetTrigger(Losing);
}

void SausageKidEntity::SetSpeed(float speed) {
    if (_animator) _animator->SetSpeed(speed);
}

float SausageKidEntity::Speed() const { return _animator ? _animator->Speed() : 1.0f; }

void SausageKidEntity::OnTake() {
    if (_hotDogGoes.empty()) return;
    // A hot dog the level already removed simply leaves the plate.
    if (Platform::GameObject* hotDog = _hotDogGoes.front().Get()) hotDog->SetActive(false);
    // The entry goes even when its object is already gone, so every take lowers HotDogsLeft by
    // one.
    _hotDogGoes.erase(_hotDogGoes.begin());
}

void SausageKidEntity::OnBite() {
    // With three hot dogs the third take empties the list, and the bite after it reports the
    // finish. Bites before that are ignored.
    if (_hotDogGoes.empty() && _onFinished.Count() > 0) _onFinished.Invoke(*this);
}

bool SausageKidEntity::OnAnimationEvent(std::string_view method) {
    if (method == TakeEvent) {
        OnTake();
        return true;
    }
    if (method == BiteEvent) {
        OnBite();
        return true;
    }
    // False tells the caller that the event name was not handled here.
    return false;
}

}  // namespace Velmora::Game
