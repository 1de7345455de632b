#pragma once
// The three-wheel slot machine at the end of every track. Tokens that cross the finish
// ahead of the runner are counted into it; when the runner arrives it pulls its lever,
// spins the wheels onto a match drawn from the weighted table and reports the match's
// multiplier when the last wheel stops. It also shows the run's result: the pile of won
// tokens, the coin value and the "x{multiplier}" pop.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/improved_behaviour.h"
#include "game/config/slot_machine_json_model.h"
#include "platform/assets/asset_ref.h"
#include "platform/assets/fields.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "utils/serializable_dictionary.h"

namespace Velmora::Platform {
class Container;
class ParticleEmitter;
class PrefabInstantiator;
class Random;
class TextLabel;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IAudioManager;
class TokenEntity;

class FinishBlockEntity final : public Core::ImprovedBehaviour {
public:
    using ProbabilityTable = SlotMachineJSONModel::ProbabilityTable;
    using MultiplierTable = SlotMachineJSONModel::MultiplierTable;
    using LogSink = std::function<void(const std::string&)>;
    using Stops = std::array<int, 3>;
    // Which drawn picture (position 0, 1 or 2 of the draw) each wheel shows.
    using Pattern = std::array<int, 3>;

    static constexpr int WheelEdgeAmount = 12;
    static constexpr float WheelEdgeDegrees = 360.0f / WheelEdgeAmount;
    static constexpr int PictureAmount = 8;
    // The picture on each edge of a wheel, edge 0 first; pictures 0-3 appear twice and a
    // wheel always stops on the first edge that shows its picture.
    static constexpr std::array<int, WheelEdgeAmount> WheelImageIds{0, 1, 2, 3, 4, 1, 2, 3, 0, 5, 6, 7};
    // Five whole turns before the stop, so every spin looks alike whatever it lands on.
    static constexpr float WheelSpinDegrees = 1800.0f;

    // Patterns per match kind: 1 no match, 2 a pair (never on wheels 1 and 2), 3 three of a kind.
    static const Utils::SerializableDictionary<int32_t, std::vector<Pattern>>& Matches();
    // The first edge that shows `picture`.
    static int StopEdgeOf(int picture);

    static void Describe(Platform::Fields<FinishBlockEntity>& f);
    void Inject(Platform::Container& c);
    // Where the machine says it had to fall back to its built-in tables (the level
    // controller points it at the log providers).
    void SetLogSink(LogSink sink) { _log = std::move(sink); }

    Platform::Event<>& OnFinishTriggeredByPlayer() { return _onFinishTriggeredByPlayer; }
    Platform::Event<TokenEntity*>& OnFinishTriggeredByToken() { return _onFinishTriggeredByToken; }

    // Draws the stops, pulls the lever and spins the wheels; `onCompleted(Multiplier())`
    // runs once, when wheel 2 stops (4 s later). Tables that cannot decide or pay a spin
    // are replaced by the built-in ones, with a log line.
    void StartSlot(const ProbabilityTable& matchProbabilities, const MultiplierTable& multipliers,
                   std::function<void(int32_t)> onCompleted);
    // After `delay`, raises the result pile's root back to local height 0 (1 s, out-back).
    void MoveResultsToGroundWithAnimation(float delay);
    // Shows the coin value over the machine; nothing for 0 or less.
    void UpdateValueText(int64_t value);
    // One emoji effect from `templates` (never the last of several) and the "x{multiplier}" pop.
    void PlayEmoji(const std::vector<Platform::AssetRef>& templates, int32_t multiplier);
    void PlayParticles();

    // Three different pictures arranged by a pattern of the drawn match kind, as stop edges.
    static Stops CalculateRandomIndices(const ProbabilityTable& matchProbabilities, Platform::Random& random);
    // 3 when all stops are equal, 2 when two are, else 1, looked up in the stored multipliers.
    int32_t GetMultiplier(const Stops& stops) const;

    Platform::Transform* SpotTransform() const { return _spotTransform.Get(); }
    Platform::Transform* CoinBucketTransform() const { return _coinBucketTransform.Get(); }
    Platform::Transform* SlotMachineResultRootTransform() const { return _slotMachineResultRootTransform.Get(); }
    const std::vector<Platform::Ref<Platform::Transform>>& SlotMachineResultTransforms() const {
        return _slotMachineResultTransforms;
    }
    int32_t TokenAmount() const { return _tokenAmount; }
    void SetTokenAmount(int32_t value) { _tokenAmount = value; }
    int32_t Multiplier() const { return _multiplier; }

private:
    void Awake() override;

    void PlayHandleAnimation();
    void PlayWheelAnimations(const Stops& stops, std::function<void(int32_t)> onCompleted);
    void Log(const std::string& line) const;
    // The object path for error messages ("Level/Finish/FinishBlock").
    std::string Where() const;
    template <typename T>
    T& Require(const Platform::Ref<T>& field, const char* name) const;
    void RequireServices(const char* operation) const;

    Platform::Ref<Platform::Transform> _spotTransform;
    Platform::Ref<Platform::Transform> _handleTransform;
    std::vector<Platform::Ref<Platform::Transform>> _wheelTransforms;
    Platform::Ref<Platform::Transform> _coinBucketTransform;
    Platform::Ref<Platform::Transform> _slotMachineResultRootTransform;
    std::vector<Platform::Ref<Platform::Transform>> _slotMachineResultTransforms;
    Platform::Ref<Platform::GameObject> _valueRootGo;
    Platform::Ref<Platform::TextLabel> _valueTMP;
    Platform::Ref<Platform::Transform> _emojiHolderTransform;
    Platform::Ref<Platform::TextLabel> _emojiMultiplierTMP;

    Platform::Event<> _onFinishTriggeredByPlayer;
    Platform::Event<TokenEntity*> _onFinishTriggeredByToken;
    MultiplierTable _matchMultipliers;
    int32_t _tokenAmount = 0;
    int32_t _multiplier = 0;
    std::vector<Platform::Ref<Platform::ParticleEmitter>> _particles;

    // Services of the application container, which outlives every level.
    Platform::TweenSystem* _tweens = nullptr;
    Platform::Random* _random = nullptr;
    Platform::PrefabInstantiator* _prefabs = nullptr;
    IAudioManager* _audio = nullptr;  // the lever and the wheels sound when there is one
    LogSink _log;
};

}  // namespace Velmora::Game
