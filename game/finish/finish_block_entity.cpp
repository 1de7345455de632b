/*
 * Runs the finish slot machine: random draws settle a spin before anything moves, and the tweens
 * then act out that result. StartSlot checks the services and transforms, stores the multipliers,
 * turns a weighted match kind into three stop edges and starts the lever and wheels together. The
 * payout is looked up when the last wheel stops, from those edges and the stored table. Inject has
 * to come before StartSlot, PlayEmoji or MoveResultsToGroundWithAnimation, which throw without the
 * services. Callbacks that run later hold Refs, because the machine or its label may be gone by
 * then.
 */
#include "game/finish/finish_block_entity.h"

#include <stdexcept>

#include "game/audio/iaudio_manager.h"
#include "platform/particles/particle_emitter.h"
#include "game/finish/slot_machine_weights.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text_label.h"
#include "utils/coin_helper.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

using Platform::Ease;
using Platform::RotateMode;
using Platform::Vector3;

// Each number picks one of the three drawn pictures, so equal numbers mean equal wheels. Two of
// the pair patterns match wheels 0 and 1, one matches wheels 0 and 2; with an even draw among
// them, the pair sits on the first two wheels twice as often.
const Utils::SerializableDictionary<int32_t, std::vector<FinishBlockEntity::Pattern>>& FinishBlockEntity::Matches() {
    static const Utils::SerializableDictionary<int32_t, std::vector<Pattern>> matches{
        {SlotMachineWeights::NoMatch, {{0, 1, 2}}},
        {SlotMachineWeights::Pair, {{0, 0, 1}, {1, 0, 1}, {1, 1, 0}}},
        {SlotMachineWeights::ThreeOfAKind, {{0, 0, 0}}},
    };
    return matches;
}

// Taking the first edge gives each picture exactly one stop: picture 1 is on edges 1 and 5 but
// stops at 1, and picture 5 stops at 9. GetMultiplier relies on this, since it compares edges
// rather than pictures. A picture outside 0 to 7 throws.
int FinishBlockEntity::StopEdgeOf(int picture) {
    for (int edge = 0; edge < WheelEdgeAmount; ++edge)
        if (WheelImageIds[static_cast<size_t>(edge)] == picture) return edge;
    throw std::out_of_range("FinishBlockEntity: picture " + std::to_string(picture) + " is on no wheel edge (0.." +
                            std::to_string(PictureAmount - 1) + ")");
}

void FinishBlockEntity::Describe(Platform::Fields<FinishBlockEntity>& f) {
    f.Field("_spotTransform", &FinishBlockEntity::_spotTransform);
    f.Field("_handleTransform", &FinishBlockEntity::_handleTransform);
    f.Field("_wheelTransforms", &FinishBlockEntity::_wheelTransforms);
    f.Field("_coinBucketTransform", &FinishBlockEntity::_coinBucketTransform);
    f.Field("_slotMachineResultRootTransform", &FinishBlockEntity::_slotMachineResultRootTransform);
    f.Field("_slotMachineResultTransforms", &FinishBlockEntity::_slotMachineResultTransforms);
    f.Field("_valueRootGo", &FinishBlockEntity::_valueRootGo);
    f.Field("_valueTMP", &FinishBlockEntity::_valueTMP);
    f.Field("_emojiHolderTransform", &FinishBlockEntity::_emojiHolderTransform);
    f.Field("_emojiMultiplierTMP", &FinishBlockEntity::_emojiMultiplierTMP);
}

void FinishBlockEntity::Inject(Platform::Container& c) {
    _tweens = &c.Resolve<Platform::TweenSystem>();
    _random = &c.Resolve<Platform::Random>();
    _prefabs = &c.Resolve<Platform::PrefabInstantiator>();
    // Audio is the one optional service: it may stay null, so its uses test it first and
    // RequireServices leaves it out.
    _audio = c.TryResolve<IAudioManager>();
}

void FinishBlockEntity::Awake() {
    ImprovedBehaviour::Awake();
    std::vector<Platform::ParticleEmitter*> particles;
    GetGameObject().GetComponentsInChildren(particles, true);
    _particles.assign(particles.begin(), particles.end());
    if (_valueRootGo) _valueRootGo->SetActive(false);
    if (_emojiMultiplierTMP) _emojiMultiplierTMP->GetGameObject().SetActive(false);
}

void FinishBlockEntity::StartSlot(const ProbabilityTable& matchProbabilities, const MultiplierTable& multipliers,
                                  std::function<void(int32_t)> onCompleted) {
    // All checks come before the first draw or tween, so a badly set up machine throws without
    // consuming random numbers or moving a part. The animation methods dereference these
    // transforms unchecked.
    RequireServices("StartSlot");
    Require(_handleTransform, "_handleTransform");
    if (_wheelTransforms.size() != 3)
        throw std::logic_error("FinishBlockEntity on '" + Where() + "': _wheelTransforms holds " +
                               std::to_string(_wheelTransforms.size()) + " wheels; the slot needs 3");
    for (const auto& wheel : _wheelTransforms) Require(wheel, "_wheelTransforms");

    const LogSink log = [this](const std::string& line) { Log(line); };
    // Copied into a member because the lookup happens about four seconds later, when the caller's
    // table may no longer exist.
    _matchMultipliers = SlotMachineWeights::UsableMultipliers(multipliers, log);
    const Stops stops =
        CalculateRandomIndices(SlotMachineWeights::UsableProbabilities(matchProbabilities, log), *_random);
    PlayHandleAnimation();
    PlayWheelAnimations(stops, std::move(onCompleted));
}

FinishBlockEntity::Stops FinishBlockEntity::CalculateRandomIndices(const ProbabilityTable& matchProbabilities,
                                                                   Platform::Random& random) {
    std::array<int, 3> pictures{};
    // Redraws until the picture differs from the earlier ones, which is possible because there are
    // eight pictures for three places. Distinct pictures keep a no-match from showing a pair by
    // accident.
    for (size_t position = 0; position < pictures.size(); ++position) {
        bool repeated = true;
        while (repeated) {
            pictures[position] = random.Range(0, PictureAmount);
            repeated = false;
            for (size_t earlier = 0; earlier < position; ++earlier)
                repeated = repeated || pictures[earlier] == pictures[position];
        }
    }

    // The kind is drawn after the pictures and the pattern after the kind; another order would
    // give different spins from the same random state.
    const int32_t kind = Utils::RandomHelper::GetRandomItemFromProbabilities(matchProbabilities, random);
    const std::vector<Pattern> patterns = Matches().GetValue(kind);
    if (patterns.empty())
        throw std::logic_error("FinishBlockEntity: match kind " + std::to_string(kind) +
                               " drawn from the weights " + SlotMachineWeights::Describe(matchProbabilities) +
                               " has no pattern (kinds 1, 2, 3 only)");
    const Pattern& pattern = patterns[static_cast<size_t>(random.Range(0, static_cast<int>(patterns.size())))];

    Stops stops{};
    // Pictures 5, 2, 7 with pattern {1, 0, 1} show 2, 5, 2, which gives stops 2, 9, 2.
    for (size_t wheel = 0; wheel < stops.size(); ++wheel)
        stops[wheel] = StopEdgeOf(pictures[static_cast<size_t>(pattern[wheel])]);
    return stops;
}

// Three equal stops would also pass the pair test, so they are tested first. Stops 2, 9, 2 fail
// that test, match on wheels 0 and 2 and return the multiplier for kind 2.
int32_t FinishBlockEntity::GetMultiplier(const Stops& stops) const {
    int32_t key = SlotMachineWeights::NoMatch;
    if (stops[0] == stops[1] && stops[1] == stops[2])
        key = SlotMachineWeights::ThreeOfAKind;
    else if (stops[0] == stops[1] || stops[1] == stops[2] || stops[0] == stops[2])
        key = SlotMachineWeights::Pair;
    return _matchMultipliers.GetValue(key);
}

void FinishBlockEntity::PlayHandleAnimation() {
    Platform::Transform& handle = *_handleTransform;
    if (_audio) _audio->Play(SoundEffect::SlotLever);
    // The lever takes 0.15 s down and 1 s back, so it is at rest before the first wheel stops at 2
    // s.
    _tweens->Sequence(this)
        .Append(_tweens->RotateLocal(handle, {80, 0, 0}, 0.15f).SetEase(Ease::OutCubic))
        .Append(_tweens->RotateLocal(handle, {10, 0, 0}, 1.0f).SetEase(Ease::OutQuad));
}

void FinishBlockEntity::PlayWheelAnimations(const Stops& stops, std::function<void(int32_t)> onCompleted) {
    // Shared by the three completions; only the last wheel's uses it.
    auto completed = std::make_shared<std::function<void(int32_t)>>(std::move(onCompleted));
    const Platform::Ref<FinishBlockEntity> self(this);
    for (size_t w = 0; w < _wheelTransforms.size(); ++w) {
        Platform::Transform& wheel = *_wheelTransforms[w];
        const Vector3 start = wheel.LocalEulerAngles();
        // The turn is added to the wheel's current rotation, so stop 0 brings it back to the pose
        // it started from and stop 9 turns it 1800 + 30 * 9 = 2070 degrees. The spins last 2, 3
        // and 4 s, so the wheels stop in order.
        const float turn = WheelSpinDegrees + WheelEdgeDegrees * static_cast<float>(stops[w]);
        const bool last = w + 1 == _wheelTransforms.size();
        _tweens->Sequence(this)
            .Append(_tweens->RotateLocal(wheel, start + Vector3{turn, 0, 0}, static_cast<float>(w) + 2.0f,
                                         RotateMode::FullAngle))
            .SetEase(Ease::OutCirc)
            .OnComplete([self, stops, completed, last] {
                if (!self) return;
                if (self->_audio) self->_audio->Play(SoundEffect::WheelStop);
                if (!last) return;
                // Stored before the callback runs, so a handler that calls Multiplier() sees this
                // spin's value. An empty callback is allowed.
                self->_multiplier = self->GetMultiplier(stops);
                if (*completed) (*completed)(self->_multiplier);
            });
    }
}

void FinishBlockEntity::MoveResultsToGroundWithAnimation(float delay) {
    RequireServices("MoveResultsToGroundWithAnimation");
    Platform::Transform& root = Require(_slotMachineResultRootTransform, "_slotMachineResultRootTransform");
    _tweens->MoveLocalY(root, 0.0f, 1.0f).SetEase(Ease::OutBack).SetDelay(delay).SetTarget(this);
}

void FinishBlockEntity::UpdateValueText(int64_t value) {
    // Returning before the field checks means a run without coins needs neither field set, and a
    // value shown earlier stays as it is.
    if (value <= 0) return;
    Require(_valueRootGo, "_valueRootGo").SetActive(true);
    Require(_valueTMP, "_valueTMP").SetText(Utils::CoinHelper::ToCoinString(value));
}

void FinishBlockEntity::PlayEmoji(const std::vector<Platform::AssetRef>& templates, int32_t multiplier) {
    RequireServices("PlayEmoji");
    // Both fields are checked before the emoji is created, so a missing label cannot leave an
    // effect without its multiplier.
    Platform::Transform& holder = Require(_emojiHolderTransform, "_emojiHolderTransform");
    Platform::TextLabel& label = Require(_emojiMultiplierTMP, "_emojiMultiplierTMP");

    if (templates.empty()) {
        Log("FinishBlockEntity on '" + Where() + "': no emoji templates for this result; showing only x" +
            std::to_string(multiplier));
    } else {
        // Never the last of several templates: the draw's upper bound is exclusive.
        const int index = _random->Range(0, static_cast<int>(templates.size()) - 1);
        _prefabs->Instantiate(templates[static_cast<size_t>(index)].Path(), holder);
    }

    const Platform::Ref<Platform::TextLabel> labelRef(label);
    Platform::Transform& labelTransform = label.GetTransform();
    const auto alphaTo = [this, labelRef](float alpha, float duration) {
        return _tweens
            ->To([labelRef] { return labelRef ? labelRef->Alpha() : 0.0f; },
                 [labelRef](float a) {
                     if (labelRef) labelRef->SetAlpha(a);
                 },
                 alpha, duration, labelRef)
            .SetEase(Ease::Linear);
    };
    const std::string text = "x" + std::to_string(multiplier);
    // The first callback sets scale 0 and alpha 0.25; the label then grows for 0.25 s, holds for
    // 0.6 s and shrinks for 0.25 s, about 1.1 s in all, before it is hidden again. Join runs each
    // fade alongside the scaling appended just before it.
    _tweens->Sequence(this)
        .AppendCallback([labelRef, text] {
            if (!labelRef) return;
            labelRef->GetTransform().SetLocalScale({0, 0, 0});
            labelRef->SetAlpha(0.25f);
            labelRef->SetText(text);
            labelRef->GetGameObject().SetActive(true);
        })
        .Append(_tweens->Scale(labelTransform, Vector3{1, 1, 1}, 0.25f).SetEase(Ease::OutBack))
        .Join(alphaTo(1.0f, 0.25f))
        .AppendInterval(0.6f)
        .Append(_tweens->Scale(labelTransform, Vector3{0, 0, 0}, 0.25f).SetEase(Ease::Linear))
        .Join(alphaTo(0.25f, 0.25f))
        .AppendCallback([labelRef] {
            if (labelRef) labelRef->GetGameObject().SetActive(false);
        });
}

void FinishBlockEntity::PlayParticles() {
    for (const auto& particle : _particles)
        if (particle) particle->Play();
}

void FinishBlockEntity::Log(const std::string& line) const {
    if (_log) _log(line);
}

// Builds the path from the leaf upwards: "FinishBlock", then "Finish/FinishBlock", then
// "Level/Finish/FinishBlock".
std::string FinishBlockEntity::Where() const {
    std::string path;
    for (const Platform::GameObject* o = &GetGameObject(); o; o = o->ParentObject())
        path = o->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Defined here rather than in the header, so it serves this source file alone. The message tells a
// field that was left unset from one whose object has been destroyed, since the two have different
// causes.
template <typename T>
T& FinishBlockEntity::Require(const Platform::Ref<T>& field, const char* name) const {
    if (T* target = field.Get()) return *target;
    throw std::logic_error("FinishBlockEntity on '" + Where() + "': designer field '" + name +
                           (field.IsUnset() ? "' is not set" : "' points at an object that is gone"));
}

void FinishBlockEntity::RequireServices(const char* operation) const {
    if (!_tweens || !_random || !_prefabs)
        throw std::logic_error("FinishBlockEntity on '" + Where() + "': " + operation +
                               " before Inject (the tween system, random source and prefab instantiator come "
                               "from the container)");
}

}  // namespace Velmora::Game
