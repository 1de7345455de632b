/*
 * Implements the chainable settings and the playback calls shared by tween and sequence handles. A
 * setting looks its record up by slot and generation through State() and writes straight to it, or
 * does nothing when the record is gone. Kill, Restart, Complete and Goto pass the id on to the
 * system, which does the same lookup and may run callbacks or release the slot. A State() lookup
 * of a tween also takes it off the system's fast path, so the next update sees the changed
 * settings.
 */
#include "platform/tween/tween_controls.h"

#include "platform/tween/sequence.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_system.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Velmora::Platform {

template <typename Self>
Detail::TweenState* TweenControls<Self>::State() const {
    return _system ? _system->StateOf(_id) : nullptr;
}

template <typename Self>
bool TweenControls<Self>::IsActive() const {
    return State() != nullptr;
}

template <typename Self>
bool TweenControls<Self>::IsPlaying() const {
    const Detail::TweenState* s = State();
    return s && !s->paused && !s->completed;
}

template <typename Self>
bool TweenControls<Self>::IsComplete() const {
    const Detail::TweenState* s = State();
    return s && s->completed;
}

template <typename Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    const Detail::TweenState* s = State();
    if (!s) return 0;
    // The id's flag tells which record type the slot holds, which makes the downcast valid. A 2 s
    // tween with 3 loops answers 2 without loops and 6 with them.
    const double one = _id.sequence ? static_cast<const Detail::SequenceRecord*>(s)->duration
                                    : static_cast<const Detail::TweenRecord*>(s)->duration;
    if (!includeLoops) return static_cast<float>(one);
    if (s->loops < 0) return -1;
    return static_cast<float>(one * s->loops);
}

template <typename Self>
float TweenControls<Self>::Elapsed() const {
    const Detail::TweenState* s = State();
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

template <typename Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshoot) {
    if (auto* s = State()) s->ease = EaseCurve(ease, overshoot);
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetEase(EaseCurve curve) {
    if (auto* s = State()) s->ease = std::move(curve);
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetEase(std::function<float(float)> function) {
    if (auto* s = State()) s->ease = EaseCurve(std::move(function));
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetEase(EaseCurve::Callback callback, void* context) {
    if (auto* s = State()) s->ease = EaseCurve(callback, context);
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (auto* s = State()) {
        // Negative counts all become -1, so the system only has to test for loops < 0 and does not
        // meet 0. A sequence takes the loops when a tween is added to it; a later change leaves
        // the item's length on the timeline as it was.
        s->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        s->loopType = type;
    }
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    // Zero, negative and NaN all give 0.
    if (auto* s = State()) s->delay = seconds > 0 ? seconds : 0;
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    // A tween reads this once, when it is first applied; changing it after that has no effect.
    if (auto* s = State()) s->relative = relative;
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (auto* s = State()) s->autoKill = autoKill;
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetUpdate(bool realTime) {
    if (auto* s = State()) s->realTime = realTime;
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::SetTarget(Ref<Object> target) {
    if (auto* s = State()) s->target = std::move(target);
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> callback) {
    if (auto* s = State()) s->onUpdate = std::move(callback);
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
    if (auto* s = State()) s->onComplete = std::move(callback);
    return Me();
}

template <typename Self>
Self& TweenControls<Self>::OnKill(std::function<void()> callback) {
    if (auto* s = State()) s->onKill = std::move(callback);
    return Me();
}

template <typename Self>
void TweenControls<Self>::Kill(bool complete) {
    if (_system) _system->KillId(_id, complete);
}

template <typename Self>
void TweenControls<Self>::Pause() {
    // Update skips a paused record before adding time, so its delay stands still too and Play goes
    // on from the same elapsed time.
    if (auto* s = State()) s->paused = true;
}

template <typename Self>
void TweenControls<Self>::Play() {
    if (auto* s = State()) s->paused = false;
}

template <typename Self>
void TweenControls<Self>::Restart() {
    if (_system) _system->RestartId(_id);
}

template <typename Self>
void TweenControls<Self>::Complete() {
    if (_system) _system->CompleteId(_id);
}

template <typename Self>
void TweenControls<Self>::Goto(float seconds) {
    if (_system) _system->GotoId(_id, seconds);
}

// The member templates are defined in this file, so both handle types have to be instantiated here
// for other files to link.
template class TweenControls<TweenHandle>;
template class TweenControls<Sequence>;

}  // namespace Velmora::Platform
