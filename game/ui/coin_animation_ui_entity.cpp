/*
 * Gives each coin of a burst its own copy of a sample image and its own tween sequence, which
 * fades the copy in, moves it to the target, reports a value and fades it out again. Inject has to
 * run before PlayAnimation, which uses the random source without a check. The entity keeps nothing
 * about a running burst: its values, callbacks and references live in the lambdas of its
 * sequences.
 */
#include "game/ui/coin_animation_ui_entity.h"

#include "game/audio/iaudio_manager.h"
#include "platform/app/random.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_transform.h"
#include "utils/random_helper.h"

namespace Velmora::Game {

void CoinAnimationUIEntity::Describe(Platform::Fields<CoinAnimationUIEntity>& f) {
    f.Field("_sampleImage", &CoinAnimationUIEntity::_sampleImage);
}

void CoinAnimationUIEntity::Inject(const Platform::Container& container) {
    // Tweens and audio are optional and are checked before use; the random source is required.
    _tweens = container.TryResolve<Platform::TweenSystem>();
    _random = &container.Resolve<Platform::Random>();
    _audio = container.TryResolve<IAudioManager>();
}

void CoinAnimationUIEntity::Awake() {
    ImprovedBehaviour::Awake();
    if (_sampleImage) _sampleImage->GetGameObject().SetActive(false);
}

Platform::Image& CoinAnimationUIEntity::MakeCoin() {
    const Platform::Image& sample = *_sampleImage;
    const Platform::GameObject& sampleGo = sample.GetGameObject();
    // Coins become siblings of the sample, so the copied local scale, rotation and anchors mean
    // the same for them. A sample without a parent puts them under this entity.
    Platform::Transform* parent = sampleGo.GetTransform().Parent();
    Platform::GameObject& coin = parent ? Platform::GameObject::Create(*parent, sampleGo.Name())
                                        : Platform::GameObject::Create(GetTransform(), sampleGo.Name());
    coin.SetLayer(sampleGo.Layer());
    coin.GetTransform().SetLocalRotation(sampleGo.GetTransform().LocalRotation());
    coin.GetTransform().SetLocalScale(sampleGo.GetTransform().LocalScale());
    if (const auto* rect = sampleGo.GetComponent<Platform::RectTransform>()) {
        auto& copy = coin.AddComponent<Platform::RectTransform>();
        copy.SetAnchorMin(rect->AnchorMin());
        copy.SetAnchorMax(rect->AnchorMax());
        copy.SetPivot(rect->Pivot());
        copy.SetSizeDelta(rect->SizeDelta());
    }
    auto& image = coin.AddComponent<Platform::Image>();
    image.SetColor(sample.GetColor());
    image.SetSprite(sample.Sprite());
    image.SetFillMethod(sample.GetFillMethod());
    image.SetFillOrigin(sample.FillOrigin());
    image.SetFillAmount(sample.FillAmount());
    image.SetRaycastTarget(false);  // flying coins never catch a touch meant for a button
    return image;
}

void CoinAnimationUIEntity::PlayAnimation(int32_t amount, int32_t min, int32_t max,
                                          const Platform::Vector3& targetPosition,
                                          std::function<void(float)> onUpdated, std::function<void()> onComplete) {
    // With nothing to fly, onComplete still runs, so a caller that pays out there is not left
    // waiting. If coins were asked for, the count first jumps straight to max.
    if (amount <= 0 || !_sampleImage || !_tweens) {
        if (onUpdated && amount > 0) onUpdated(static_cast<float>(max));
        if (onComplete) onComplete();
        return;
    }
    for (int32_t i = 0; i < amount; ++i) {
        Platform::Image& image = MakeCoin();
        Platform::GameObject& coin = image.GetGameObject();
        // For a direction of length 1 the coin lands between 30 and 90 units from the local
        // origin: 0.25 to 0.75 of 120.
        const Platform::Vector2 direction = Utils::RandomHelper::OnUnitCircle(*_random);
        const float spread = _random->Range(MinSpread, MaxSpread) * SpreadRadius;
        coin.GetTransform().SetLocalPosition({direction.x * spread, direction.y * spread, 0});
        // A coin waiting for its turn already exists, so it stays transparent until its own
        // fade-in.
        image.SetAlpha(0);

        // The tweens run long after this loop has ended, so they reach the image through a checked
        // reference.
        Platform::Ref<Platform::Image> ref(image);
        const auto getColor = [ref] { return ref ? ref->GetColor() : Platform::Color::White(); };
        const auto setColor = [ref](const Platform::Color& c) {
            if (ref) ref->SetColor(c);
        };
        // Counting from i + 1 makes the last coin report max: 10 coins from 0 to 50 report 5, 10
        // and so on up to 50.
        const float value = Platform::Math::Lerp(static_cast<float>(min), static_cast<float>(max),
                                                 static_cast<float>(i + 1) / static_cast<float>(amount));
        const bool last = i + 1 == amount;
        Platform::Ref<Platform::GameObject> coinRef(coin);
        _tweens->Sequence(this)
            .AppendInterval(static_cast<float>(i) / static_cast<float>(amount))
            .Append(_tweens->Fade(getColor, setColor, 1.0f, FadeInDuration, ref))
            .Append(_tweens->Move(coin.GetTransform(), targetPosition, FlightDuration))
            .AppendCallback([onUpdated, value, audio = _audio, progress = static_cast<float>(i + 1) / static_cast<float>(amount)] {
                if (audio) audio->PlayCoinsCount(progress);
                if (onUpdated) onUpdated(value);
            })
            .Append(_tweens->Fade(getColor, setColor, 0.0f, FadeOutDuration, ref))
            .OnComplete([coinRef, last, onComplete] {
                // The copy is destroyed before onComplete runs, because that callback may close
                // the screen, as the level report does.
                if (coinRef) Platform::Object::DestroyImmediate(coinRef.Get());
                if (last && onComplete) onComplete();
            });
    }
}

}  // namespace Velmora::Game
