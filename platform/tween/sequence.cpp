/*
 * Turns each building call into one timeline item and a placement in seconds, then hands both to
 * the tween system, which checks them and owns the record. Appending calls place at the current
 * duration, Join at the last placement, and the inserting ones at the caller's time. Calls chain,
 * and their order matters because each can move the end or the last placement.
 */
#include "platform/tween/sequence.h"

#include "platform/tween/tween_system.h"

#include <stdexcept>
#include <utility>

namespace Velmora::Platform {

using Item = Detail::SequenceItem;

static Item Make(Item::Kind kind) {
    Item item;
    item.kind = kind;
    return item;
}

static TweenSystem& SystemOf(TweenSystem* system) {
    if (!system) throw std::logic_error("Sequence: this handle was never given a sequence");
    return *system;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    // A dead sequence gives null here; the 0.0 placement then only carries the call to
    // AddToSequence, which throws.
    auto* s = SystemOf(_system).SequenceOf(_id);
    _system->AddToSequence(_id, Make(Item::Kind::Tween), &tween, s ? s->duration : 0.0);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    auto* s = SystemOf(_system).SequenceOf(_id);
    // The last placement leaves out that item's own delay: after a tween with a 0.5 s delay is
    // appended at 2, the joined tween is placed at 2, not 2.5.
    _system->AddToSequence(_id, Make(Item::Kind::Tween), &tween, s ? s->lastPlacement : 0.0);
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
    SystemOf(_system).AddToSequence(_id, Make(Item::Kind::Tween), &tween, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = SystemOf(_system).SequenceOf(_id);
    if (seconds < 0) throw std::invalid_argument("Sequence::AppendInterval: the interval must not be negative");
    Item item = Make(Item::Kind::Interval);
    item.length = seconds;
    _system->AddToSequence(_id, std::move(item), nullptr, s ? s->duration : 0.0);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (seconds < 0) throw std::invalid_argument("Sequence::PrependInterval: the interval must not be negative");
    SystemOf(_system).PrependToSequence(_id, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto* s = SystemOf(_system).SequenceOf(_id);
    Item item = Make(Item::Kind::Callback);
    item.callback = std::move(callback);
    _system->AddToSequence(_id, std::move(item), nullptr, s ? s->duration : 0.0);
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    Item item = Make(Item::Kind::Callback);
    item.callback = std::move(callback);
    SystemOf(_system).AddToSequence(_id, std::move(item), nullptr, time);
    return *this;
}

}  // namespace Velmora::Platform
