/*
 * Tracks one choice between a rewarded video and a plain button through a few flags that the
 * methods share. StartRewardedVideo marks the video pending, then either TakeReward settles the
 * choice or GiveBackPlain ends the wait and reopens the buttons. ChoosePlain settles it directly.
 * Once decided, the flag is not cleared here, so a new choice needs a new object.
 */
#include "game/ui/rewarded_choice.h"

#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

RewardedChoice::RewardedChoice(Platform::Ref<Platform::Button>& rewardedButton,
                               Platform::Ref<Platform::Button>& plainButton,
                               Platform::Ref<Platform::GameObject>& readyIcon,
                               Platform::Ref<Platform::GameObject>& loadingIcon,
                               Platform::Ref<Platform::Transform>& hint)
    : _rewardedButton(rewardedButton),
      _plainButton(plainButton),
      _readyIcon(readyIcon),
      _loadingIcon(loadingIcon),
      _hintTransform(hint) {}

void RewardedChoice::SetInteractable(const Platform::Ref<Platform::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

void RewardedChoice::DisableButtons() {
    SetInteractable(_rewardedButton, false);
    SetInteractable(_plainButton, false);
}

void RewardedChoice::ShowRewardedVideoReadiness(bool ready) {
    // The icons follow the ad's readiness alone, but the button also needs an open choice, so an
    // ad that loads during a pending video cannot reopen it.
    SetInteractable(_rewardedButton, ready && !_isDecided && !_isWaitingForRewardedVideo);
    if (_readyIcon) _readyIcon->SetActive(ready);
    if (_loadingIcon) _loadingIcon->SetActive(!ready);
}

void RewardedChoice::RevealPlainButton(Platform::TweenSystem* tweens, Platform::Object& owner, float interval,
                                       float duration) {
    Platform::Button* button = _plainButton.Get();
    if (!button) return;
    const auto reveal = [this] {
        // Recorded even when the button must stay shut, so that GiveBackPlain can open it later if
        // the reveal ended while a video was pending.
        _isPlainRevealed = true;
        if (!_isWatchedBefore && !_isDecided && !_isWaitingForRewardedVideo) SetInteractable(_plainButton, true);
    };
    if (!tweens) {
        button->GetTransform().SetLocalScale({1, 1, 1});
        reveal();
        return;
    }
    button->GetTransform().SetLocalScale({0, 0, 0});
    tweens->Sequence(owner)
        .AppendInterval(interval)
        .Append(tweens->Scale(button->GetTransform(), 1.0f, duration))
        .OnComplete(reveal);
}

void RewardedChoice::PlayHint(Platform::TweenSystem* tweens, Platform::Object& owner) {
    Platform::Transform* hint = _hintTransform.Get();
    if (!hint || !tweens) return;
    Platform::Vector3 at = hint->LocalPosition();
    // The resting height is taken only on the first call, because a killed bounce can leave the
    // badge partway. With a rest of 40 and a stop at 45, a restart still moves between 40 and 48
    // instead of 45 and 53.
    if (!_hasHintRestPosition) {
        _hintRestY = at.y;
        _hasHintRestPosition = true;
    }
    at.y = _hintRestY;
    hint->SetLocalPosition(at);
    _hint = tweens->Sequence(owner)
                .Append(tweens->MoveLocalY(*hint, HintOffset, HintDuration).SetRelative())
                .SetLoops(-1, Platform::LoopType::Yoyo);
}

bool RewardedChoice::ChoosePlain() {
    // While the video plays its reward may still come: the plain way out waits for the
    // video's outcome, or the reward that arrives later would be thrown away.
    if (_isDecided || _isWaitingForRewardedVideo) return false;
    _isDecided = true;
    DisableButtons();
    return true;
}

bool RewardedChoice::StartRewardedVideo() {
    if (_isDecided) return false;
    if (_hint.IsActive()) _hint.Kill();
    DisableButtons();
    _isWaitingForRewardedVideo = true;
    return true;
}

bool RewardedChoice::TakeReward() {
    // A pending video is not required: a reward that arrives after GiveBackPlain still counts, as
    // long as the plain button was not chosen meanwhile.
    if (_isWatchedBefore || _isDecided) return false;
    _isWatchedBefore = true;
    _isDecided = true;
    _isWaitingForRewardedVideo = false;
    DisableButtons();
    return true;
}

void RewardedChoice::GiveBackPlain(bool rewardedVideoReady) {
    // Ignores failures of a video nobody is waiting for, and the close that follows a reward,
    // since TakeReward has already cleared the flag.
    if (!_isWaitingForRewardedVideo) return;
    _isWaitingForRewardedVideo = false;
    if (_isWatchedBefore || _isDecided) return;
    // Before the reveal has finished the button stays shut here, and the reveal's own callback
    // opens it. The pending flag must already be cleared, or the readiness call below would keep
    // the rewarded button shut.
    if (_isPlainRevealed) SetInteractable(_plainButton, true);
    ShowRewardedVideoReadiness(rewardedVideoReady);
}

}  // namespace Velmora::Game
