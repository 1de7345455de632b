#pragma once
// A pick-up of up to 32 tokens stacked in four piles, with a label showing what it is
// worth. When the runner or its chain touches it, the level controller hands all its
// tokens to the chain at once.
#include "platform/assets/asset_ref.h"
#include "platform/assets/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Platform {
class AssetDatabase;
class Collider;
class Container;
class GameObject;
class Random;
class SignalBus;
class TemplateInstantiator;
class TextLabel;
class Transform;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IHyperCasualPreferencesManager;
class TokenEntity;

class TokenGroupEntity : public Platform::Component {
public:
    static constexpr int MaxAmount = 32;
    static constexpr int StackCount = 4;
    // Designer data of the pile holders; the random turn of the group's root on generation
    // is a whole number of degrees in [-15, 15).
    static constexpr std::array<int, StackCount> StackCapacities{3, 6, 10, 13};

    // Height of one token of this template: the bounding-box height of the first mesh in
    // its tree times the template root's own y scale. Throws naming the asset when the
    // template draws no mesh.
    static float TokenHeight(Platform::AssetDatabase& assets, const std::string& templatePath);

    static void Describe(Platform::Fields<TokenGroupEntity>& f);
    void Inject(Platform::Container& container);

    bool GenerateWhenLoad() const { return _generateWhenLoad; }
    int Amount() const { return _amount; }
    const std::vector<Platform::Ref<TokenEntity>>& TokenEntities() const { return _tokenEntities; }
    const std::vector<std::vector<Platform::Ref<TokenEntity>>>& Stacks() const { return _stacks; }
    Platform::TextLabel* ValueTMP() const { return _valueTMP.Get(); }
    Platform::GameObject* ValueGo() const { return _valueGo.Get(); }

    // Fills the piles with clamp(amount, 1, 32) tokens, each of a template picked
    // uniformly among `tokenTemplates` (asset paths). Called once per group.
    void Generate(const std::vector<std::string>& tokenTemplates, int amount);
    void Generate(const std::vector<Platform::AssetRef>& tokenTemplates, int amount);

    void UpdateValueText(int64_t value);
    void NotifyValueTextToUpdate();
    void DisableValueText();

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Awake() override;

private:
    bool _generateWhenLoad = false;
    int _amount = 0;
    std::vector<Platform::Ref<Platform::Transform>> _stackHolderTransforms;
    Platform::Ref<Platform::GameObject> _valueGo;
    Platform::Ref<Platform::TextLabel> _valueTMP;
    Platform::Ref<Platform::Transform> _rootTransform;

    std::vector<Platform::Ref<TokenEntity>> _tokenEntities;
    std::vector<std::vector<Platform::Ref<TokenEntity>>> _stacks;
    Platform::Collider* _collider = nullptr;  // on our own object

    Platform::SignalBus* _signalBus = nullptr;
    Platform::Container* _container = nullptr;  // the scene container that built us
    Platform::TemplateInstantiator* _templates = nullptr;
    Platform::Random* _random = nullptr;
    IHyperCasualPreferencesManager* _preferences = nullptr;
};

}  // namespace Velmora::Game
