#pragma once
// The choice both reward popups offer (the level report and the challenge offer): a
// button that plays a rewarded video, with a bouncing hint and a ready / loading icon,
// and a plain way out revealed after a moment. It keeps the two buttons in step with the
// ad's readiness and the player's choice, so a choice is made once: a reward after the
// plain way out, or a second reward, changes nothing. The popup owns it and tells it what
// the player and the ad did.
#include "platform/scene/ref.h"
#include "platform/tween/sequence.h"
#include "platform/ui/button.h"

namespace Velmora::Platform {
class GameObject;
class Object;
class Transform;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class RewardedChoice {
public:
    static constexpr float HintOffset = 8.0f;
    static constexpr float HintDuration = 0.5f;

    // The popup's designer references; read each time, as the template binds them late.
    RewardedChoice(Platform::Ref<Platform::Button>& rewardedButton, Platform::Ref<Platform::Button>& plainButton,
                   Platform::Ref<Platform::GameObject>& readyIcon, Platform::Ref<Platform::GameObject>& loadingIcon,
                   Platform::Ref<Platform::Transform>& hint);

    bool IsDecided() const { return _isDecided; }
    bool IsWatchedBefore() const { return _isWatchedBefore; }
    bool IsWaitingForRewardedVideo() const { return _isWaitingForRewardedVideo; }
    bool IsHintPlaying() const { return _hint.IsActive() && _hint.IsPlaying(); }

    // Both buttons shut, whatever the template says.
    void DisableButtons();
    // The rewarded button opens only with a video ready and no choice made or pending.
    void ShowRewardedVideoReadiness(bool ready);
    // Shrinks the plain button away and grows it back after `interval`; it opens then
    // unless a choice was made or a video is pending. Tweens are tied to `owner`.
    void RevealPlainButton(Platform::TweenSystem* tweens, Platform::Object& owner, float interval, float duration);
    // The hint badge bounces over the rewarded button; a restart begins from where it rests.
    void PlayHint(Platform::TweenSystem* tweens, Platform::Object& owner);

    // The player took the plain way out; false when the choice was already made or a
    // video is still pending (its outcome decides first).
    bool ChoosePlain();
    // The player asked for the video: both buttons wait for it; false when already decided.
    bool StartRewardedVideo();
    // The video paid out; false when the choice was already made or a reward came before.
    bool TakeReward();
    // A video that brought no reward: the plain button comes back (once revealed).
    void GiveBackPlain(bool rewardedVideoReady);

private:
    static void SetInteractable(const Platform::Ref<Platform::Button>& button, bool on);

    Platform::Ref<Platform::Button>& _rewardedButton;
    Platform::Ref<Platform::Button>& _plainButton;
    Platform::Ref<Platform::GameObject>& _readyIcon;
    Platform::Ref<Platform::GameObject>& _loadingIcon;
    Platform::Ref<Platform::Transform>& _hintTransform;

    Platform::Sequence _hint;
    bool _hasHintRestPosition = false;
    float _hintRestY = 0;
    bool _isWatchedBefore = false;
    bool _isDecided = false;
    bool _isWaitingForRewardedVideo = false;
    bool _isPlainRevealed = false;
};

}  // namespace Velmora::Game
