/*
 * Plays fixed win and lose choreographies, each a table of waits and animator triggers that Play
 * turns into one tween sequence. The win and lose tables of a number are timed against each other,
 * so two women started together appear to trade blows. Inject must run before any Play method.
 * Awake looks up the animator; without one the triggers are skipped but the timing and completion
 * still run.
 */
#include "game/challenges/woman_entity.h"

#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"

#include <stdexcept>
#include <string>

namespace Velmora::Game {

namespace {

using Step = WomanEntity::Step;

// The waits between the steps; the trigger times are their running sums
// (win 1: 1.5 "Kicking", 2.5 "Victory", done at 3.0).
constexpr Step Win1[] = {{1.5f, "Kicking"}, {1.0f, "Victory"}, {0.5f, ""}};
// The fall at 2.0 comes half a second after the winner's kick at 1.5 in Win1.
constexpr Step Lose1[] = {{2.0f, "Dead"}};
// Fires at 1.9, 3.4 and 4.4 and completes at 4.9. The defence answers the loser's kick at 1.5, and
// the kick at 3.4 leads to her fall at 4.0.
constexpr Step Win2[] = {{1.9f, "Defend"}, {1.5f, "Kicking"}, {1.0f, "Victory"}, {0.5f, ""}};
constexpr Step Lose2[] = {{1.5f, "Kicking"}, {1.5f, "Idle"}, {1.0f, "Dead"}};
// Fires at 1.5, 3.0, 4.4, 5.9 and 6.9 and completes at 7.4. In Lose3 the loser defends at 1.9,
// kicks at 3.9 and falls at 6.4, so a changed wait here shifts every later step against that
// table.
constexpr Step Win3[] = {{1.5f, "Kicking"}, {1.5f, "Idle"}, {1.4f, "Defend"},
                         {1.5f, "Kicking"}, {1.0f, "Victory"}, {0.5f, ""}};
constexpr Step Lose3[] = {{1.9f, "Defend"}, {1.0f, "Idle"}, {1.0f, "Kicking"}, {1.5f, "Idle"}, {1.0f, "Dead"}};

// The step lookups return the third table for anything but 1 or 2, so an invalid number has to be
// stopped here.
void CheckChoreography(int choreography) {
    if (choreography < 1 || choreography > WomanEntity::ChoreographyCount)
        throw std::out_of_range("WomanEntity: there is no fight choreography " + std::to_string(choreography) +
                                " (1 to " + std::to_string(WomanEntity::ChoreographyCount) + ")");
}

}  // namespace

// The span views a constant table that lasts as long as the program, so callers may keep it.
std::span<const Step> WomanEntity::WinSteps(int choreography) {
    CheckChoreography(choreography);
    if (choreography == 1) return Win1;
    if (choreography == 2) return Win2;
    return Win3;
}

std::span<const Step> WomanEntity::LoseSteps(int choreography) {
    CheckChoreography(choreography);
    if (choreography == 1) return Lose1;
    if (choreography == 2) return Lose2;
    return Lose3;
}

void WomanEntity::Inject(Platform::Container& container) { _tweens = &container.Resolve<Platform::TweenSystem>(); }

void WomanEntity::Awake() { _animator = GetComponentInChildren<Platform::Animator>(true); }

void WomanEntity::OnDestroy() {
    // Asked of the application: at shutdown the injected system may be gone already.
    if (Platform::Application* app = System().App())
        if (auto* tweens = app->Find<Platform::TweenSystem>()) tweens->Kill(this);
}

void WomanEntity::TriggerAnimation(std::string_view triggerName) {
    if (_animator) _animator->SetTrigger(triggerName);
}

// Each wait counts from the previous step, so the steps run strictly in table order. Throws if
// Inject has not supplied the tween system.
Platform::Sequence WomanEntity::Play(std::span<const Step> steps, std::function<void()> onComplete) {
    if (!_tweens) throw std::logic_error("WomanEntity on '" + GetGameObject().Name() + "' was not injected");
    Platform::Sequence sequence = _tweens->Sequence(this);
    for (const Step& step : steps) {
        sequence.AppendInterval(step.wait);
        // An empty trigger is a pure wait: the last 0.5 in Win1 moves completion from 2.5 to 3.0.
        // The trigger is captured by value because the loop's step reference is gone when the
        // callback runs.
        if (!step.trigger.empty()) sequence.AppendCallback([this, trigger = step.trigger] { TriggerAnimation(trigger); });
    }
    // An empty function is not attached; PlayLoseSequence passes nullptr for this.
    if (onComplete) sequence.OnComplete(std::move(onComplete));
    return sequence;
}

// An invalid number throws in WinSteps, before any sequence is created.
Platform::Sequence WomanEntity::PlayWinSequence(int choreography, std::function<void()> onComplete) {
    return Play(WinSteps(choreography), std::move(onComplete));
}

Platform::Sequence WomanEntity::PlayLoseSequence(int choreography) { return Play(LoseSteps(choreography), nullptr); }

Platform::Sequence WomanEntity::PlayWinSequence_1(std::function<void()> onComplete) {
    return PlayWinSequence(1, std::move(onComplete));
}
Platform::Sequence WomanEntity::PlayLoseSequence_1() { return PlayLoseSequence(1); }
Platform::Sequence WomanEntity::PlayWinSequence_2(std::function<void()> onComplete) {
    return PlayWinSequence(2, std::move(onComplete));
}
Platform::Sequence WomanEntity::PlayLoseSequence_2() { return PlayLoseSequence(2); }
Platform::Sequence WomanEntity::PlayWinSequence_3(std::function<void()> onComplete) {
    return PlayWinSequence(3, std::move(onComplete));
}
Platform::Sequence WomanEntity::PlayLoseSequence_3() { return PlayLoseSequence(3); }

}  // namespace Velmora::Game
