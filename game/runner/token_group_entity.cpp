/*
 * Builds a pick-up out of token templates and reports the first touch by the runner or its chain.
 * Generate checks its setup, measures a token, then fills the piles in order and keeps each token
 * both in its pile and in one flat list. The label is worth the flat list's size times the
 * player's income. Inject has to come before Generate, which creates the tokens through the stored
 * container. A touch hides the label and disables the group's collider, so a group signals once.
 */
#include "game/runner/token_group_entity.h"

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/token_entity.h"
#include "game/shared/game_scene_signals.h"
#include "game/shared/layer_names.h"
#include "platform/app/random.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_error.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/primitive_mesh.h"
#include "platform/ui/text_label.h"
#include "utils/coin_helper.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace Velmora::Game {

namespace {

// The primitive a template object's MeshRenderer names, if it has one.
std::optional<Platform::PrimitiveMesh> MeshOf(const Platform::TemplateObject& object) {
    // The first MeshRenderer decides. "_mesh" is tried before "mesh", and a name that matches no
    // primitive falls through to the next key and finally to Box.
    for (const Platform::TemplateComponent& c : object.components) {
        if (c.type != "MeshRenderer") continue;
        for (const char* key : {"_mesh", "mesh"}) {
            if (!c.fields.contains(key) || !c.fields[key].is_string()) continue;
            std::string name = c.fields[key].get<std::string>();
            // Taking unsigned char matters: std::tolower is undefined for negative char values
            // other than EOF.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
            if (auto mesh = Platform::PrimitiveMeshFromName(name)) return mesh;
        }
        return Platform::PrimitiveMesh::Box;  // a MeshRenderer that names nothing draws its default
    }
    return std::nullopt;
}

// Depth first, the object before its children, placed templates looked into. `chain`
// holds the templates being looked into, outermost first, so a template that places
// itself (directly or through others) is an error instead of an endless descent.
std::optional<Platform::PrimitiveMesh> FirstMesh(Platform::AssetDatabase& assets, const Platform::TemplateObject& object,
                                                 std::vector<std::string>& chain) {
    if (object.IsPlaced()) {
        // Normalized so that two spellings of one path compare equal in the cycle check. If A
        // places B and B places A, the chain is A, B when A turns up again, and the error reads "A
        // -> B -> A".
        const std::string placed = assets.Normalize(object.templatePath);
        if (std::find(chain.begin(), chain.end(), placed) != chain.end()) {
            std::string cycle;
            for (const std::string& c : chain) cycle += c + " -> ";
            throw Platform::AssetError("Token template '" + chain.front() + "' places itself: template cycle: " + cycle +
                                       placed);
        }
        chain.push_back(placed);
        auto mesh = FirstMesh(assets, assets.LoadTemplate(placed).Root(), chain);
        // Popped once searched, so the chain holds only the current line of descent and two
        // siblings may place the same template without counting as a cycle.
        chain.pop_back();
        if (mesh) return mesh;
    }
    if (auto mesh = MeshOf(object)) return mesh;
    for (const Platform::TemplateObject& child : object.children)
        if (auto mesh = FirstMesh(assets, child, chain)) return mesh;
    return std::nullopt;
}

}  // namespace

float TokenGroupEntity::TokenHeight(Platform::AssetDatabase& assets, const std::string& templatePath) {
    const Platform::Template& tmpl = assets.LoadTemplate(templatePath);
    // Seeded with the template's own path, so a template that places itself is caught at the first
    // step.
    std::vector<std::string> chain{tmpl.Path()};
    const auto mesh = FirstMesh(assets, tmpl.Root(), chain);
    if (!mesh)
        throw Platform::AssetError("Token template '" + templatePath +
                                   "' has no MeshRenderer: a token group cannot stack it");
    // The root's own scale wins. Without one, a placed root takes the scale of the template it
    // places, and otherwise 1 applies. A mesh 1 unit high under a y scale of 0.2 gives 0.2; scales
    // further down the tree do not count.
    float scaleY = 1.0f;
    if (tmpl.Root().scale) {
        scaleY = tmpl.Root().scale->y;
    } else if (tmpl.Root().IsPlaced()) {
        const Platform::Template& placed = assets.LoadTemplate(tmpl.Root().templatePath);
        if (placed.Root().scale) scaleY = placed.Root().scale->y;
    }
    return Platform::PrimitiveMeshSize(*mesh).y * scaleY;
}

void TokenGroupEntity::Describe(Platform::Fields<TokenGroupEntity>& f) {
    f.Field("_generateWhenLoad", &TokenGroupEntity::_generateWhenLoad)
        .Field("_amount", &TokenGroupEntity::_amount)
        .Field("_stackHolderTransforms", &TokenGroupEntity::_stackHolderTransforms)
        .Field("_valueGo", &TokenGroupEntity::_valueGo)
        .Field("_valueTMP", &TokenGroupEntity::_valueTMP)
        .Field("_rootTransform", &TokenGroupEntity::_rootTransform);
}

void TokenGroupEntity::Inject(Platform::Container& container) {
    _container = &container;
    _signalBus = &container.Resolve<Platform::SignalBus>();
    _templates = &container.Resolve<Platform::TemplateInstantiator>();
    _random = &container.Resolve<Platform::Random>();
    _preferences = &container.Resolve<IHyperCasualPreferencesManager>();
}

// The label shows the value 0 until Generate fills the group.
void TokenGroupEntity::Awake() {
    _collider = GetComponent<Platform::Collider>();
    if (!_collider)
        throw std::logic_error("TokenGroupEntity on '" + GetGameObject().Name() + "' needs a collider on the same object");
    UpdateValueText(0);
}

void TokenGroupEntity::Generate(const std::vector<Platform::AssetRef>& tokenTemplates, int amount) {
    std::vector<std::string> paths;
    paths.reserve(tokenTemplates.size());
    // Duplicates are kept. Templates are picked by index, so one listed twice is twice as likely.
    for (const Platform::AssetRef& ref : tokenTemplates) paths.push_back(ref.Path());
    Generate(paths, amount);
}

void TokenGroupEntity::Generate(const std::vector<std::string>& tokenTemplates, int amount) {
    // All of these checks come before the first change, so a wrongly set up group throws without
    // being turned or losing its lists.
    const std::string where = "TokenGroupEntity on '" + GetGameObject().Name() + "'";
    if (tokenTemplates.empty()) throw std::invalid_argument(where + ": Generate needs at least one token template");
    if (_stackHolderTransforms.size() != StackCapacities.size())
        throw std::logic_error(where + ": field _stackHolderTransforms must list " + std::to_string(StackCount) +
                               " pile holders, it lists " + std::to_string(_stackHolderTransforms.size()));
    for (size_t i = 0; i < _stackHolderTransforms.size(); ++i)
        if (!_stackHolderTransforms[i])
            throw std::logic_error(where + ": field _stackHolderTransforms[" + std::to_string(i) + "] is not set");
    if (!_container || !_templates) throw std::logic_error(where + " was not injected");

    if (Platform::Transform* root = _rootTransform.Get()) {
        Platform::Vector3 euler = root->LocalEulerAngles();
        euler.y -= static_cast<float>(_random->Range(-15, 15));
        root->SetLocalEulerAngles(euler);
    }

    // An amount of 0 or less still gives one token. The upper limit also protects the pile search
    // below, which has no bounds check of its own.
    const int count = std::clamp(amount, 1, MaxAmount);
    _tokenEntities.clear();
    // Measured once, before any token exists, so a template without a mesh fails with nothing
    // placed. The first template's height spaces the tokens of every template.
    const float h = TokenHeight(_templates->Assets(), tokenTemplates.front());
    _stacks.assign(StackCapacities.size(), {});

    Platform::PrefabInstantiator instantiator(*_container, *_templates);
    const int templateCount = static_cast<int>(tokenTemplates.size());
    for (int n = 0; n < count; ++n) {
        // Finds the first pile with room. The capacities 3 + 6 + 10 + 13 add up to 32, equal to
        // MaxAmount, so a free pile always exists; change them together. An amount of 8 puts 3
        // tokens in the first pile and 5 in the second.
        size_t pile = 0;
        while (static_cast<int>(_stacks[pile].size()) >= StackCapacities[pile]) ++pile;
        const std::string& path = tokenTemplates[static_cast<size_t>(_random->Range(0, templateCount))];
        Platform::GameObject& go = instantiator.Instantiate(path, *_stackHolderTransforms[pile].Get());
        TokenEntity* token = go.GetComponent<TokenEntity>();
        if (!token) {
            // Removed at once, so the unusable object does not stay under the pile holder when the
            // exception leaves.
            Platform::Object::DestroyImmediate(&go);
            throw Platform::AssetError("Token template '" + path + "' has no TokenEntity on its root");
        }
        _stacks[pile].emplace_back(token);
        // A token wakes up Free with a live trigger; this turns it off so that only the group
        // reacts to a touch.
        token->SetAsInGroup();
        const Platform::Vector2 u = _random->InsideUnitCircle();
        // The token is already in its pile, so c starts at 1. With h = 0.2 the third token sits at
        // 0.6, shifted sideways by at most 0.1 so the pile looks uneven.
        const float c = static_cast<float>(_stacks[pile].size());
        go.GetTransform().SetLocalPosition({0.1f * u.x, h * c, 0.1f * u.y});
        _tokenEntities.emplace_back(token);
        go.SetName("Token_" + std::to_string(_tokenEntities.size()));
    }
    NotifyValueTextToUpdate();
}

void TokenGroupEntity::UpdateValueText(int64_t value) {
    if (Platform::TextLabel* label = _valueTMP.Get()) label->SetText(Utils::CoinHelper::ToCoinString(value));
}

void TokenGroupEntity::NotifyValueTextToUpdate() {
    // Without preferences the income counts as 0. The multiplication is done in 64 bits: 12 tokens
    // at an income of 50 show 600.
    const int64_t income = _preferences ? _preferences->Income() : 0;
    UpdateValueText(static_cast<int64_t>(_tokenEntities.size()) * income);
}

void TokenGroupEntity::DisableValueText() {
    if (Platform::GameObject* go = _valueGo.Get()) go->SetActive(false);
}

void TokenGroupEntity::OnTriggerEnter(Platform::Collider& other) {
    // Contacts that arrive after the first touch find the collider disabled and are dropped, so
    // the tokens are not handed over twice.
    if (!_collider || !_collider->Enabled()) return;
    const int layer = other.GetGameObject().Layer();
    if (layer != LayerNames::PLAYER_INT && layer != LayerNames::TOKEN_INT) return;
    DisableValueText();
    _collider->SetEnabled(false);
    _signalBus->Fire(TokenGroupTriggeredSignal(this));
}

}  // namespace Velmora::Game
