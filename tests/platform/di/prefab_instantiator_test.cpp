/*
 * Checks that components created from JSON templates, or built in code, get their services from a
 * container before their Awake hooks run. The fixture writes three small prefabs into a temporary
 * folder, registers the component types and starts a container with a plain and a restricted
 * binding. Each test then joins an asset database, a template instantiator and the container into
 * a prefab instantiator. The hooks report through a shared journal, so the order of its entries
 * shows both injection and tree order.
 */
#include "platform/di/prefab_instantiator.h"

#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Velmora::Platform;

namespace {

// Global because the components are created from JSON and have no link to the fixture; SetUp
// clears it so entries from one test do not reach the next.
std::vector<std::string> g_journal;

struct Wallet {
    int coins = 250;
};
struct SceneCanvasTag {
    int id = 7;
};

class TokenHolder : public Component {
public:
    // The names are the JSON keys. The text "Inner/Stack" in the prefab becomes a reference to the
    // Transform two levels below the holder.
    static void Describe(Fields<TokenHolder>& f) { f.Field("_label", &TokenHolder::_label).Field("_stack", &TokenHolder::_stack); }
    void Inject(const Container& c) { _wallet = &c.Resolve<Wallet>(); }

    std::string _label;
    Ref<Transform> _stack;
    Wallet* _wallet = nullptr;

protected:
    void Awake() override {
        // Records the state exactly when the hook runs: a late injection would leave "NOT
        // injected" here even if the wallet arrived afterwards.
        g_journal.push_back(_label + (_wallet ? " injected" : " NOT injected") + (_stack ? " with stack" : ""));
    }
};

class BaseRoot : public Component {
public:
    void Inject(const Container& c) { _canvas = &c.Resolve<SceneCanvasTag>("SceneCanvas"); }
    SceneCanvasTag* _canvas = nullptr;
};
class GameRoot final : public BaseRoot {};
class Intruder final : public Component {
public:
    // Asks for the same id as BaseRoot without deriving from it. The result is dropped because
    // only the refusal matters.
    void Inject(const Container& c) { c.Resolve<SceneCanvasTag>("SceneCanvas"); }
};

class PrefabInstantiation : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal.clear();
        // The process id keeps test processes running at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("velmora-prefab-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Runner");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // an instantiator reads it.
        std::ofstream(root / "Runner/Holder.json") << R"({
          "name": "Holder",
          "components": [ { "type": "TokenHolder", "_label": "outer", "_stack": "Inner/Stack" } ],
          "children": [ { "name": "Inner", "components": [ { "type": "TokenHolder", "_label": "inner" } ],
                          "children": [ { "name": "Stack" } ] } ]
        })";
        std::ofstream(root / "Runner/Scene.json") << R"({ "name": "Scene", "components": [ { "type": "GameRoot" } ] })";
        std::ofstream(root / "Runner/Bad.json") << R"({ "name": "Bad", "components": [ { "type": "Intruder" } ] })";
        registry.Register<TokenHolder>("TokenHolder");
        registry.Register<GameRoot>("GameRoot");
        registry.Register<Intruder>("Intruder");
        container.Bind<Wallet>().FromInstance(&wallet);
        container.Bind<SceneCanvasTag>().FromInstance(&canvas).WithId("SceneCanvas").WhenInjectedInto<BaseRoot>();
        container.Start();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Members are destroyed in reverse order, so the scenes and then the container go before the
    // wallet and canvas they point to.
    std::filesystem::path root;
    Wallet wallet;
    SceneCanvasTag canvas;
    ComponentRegistry registry;
    Container container;
    SceneSystem scenes;
};

}  // namespace

TEST_F(PrefabInstantiation, ComponentsAreInjectedBeforeTheirHooksRunInTreeOrder) {
    AssetDatabase assets(root);
    TemplateInstantiator templates(assets, registry);
    PrefabInstantiator prefabs(container, templates);
    Transform& parent = GameObject::Create(scenes.ActiveScene(), "Level").GetTransform();

    GameObject& holder = prefabs.Instantiate("Runner/Holder", parent);
    // The parent comes before its child, and "with stack" shows that references into deeper
    // objects are already set when the parent wakes.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"outer injected with stack", "inner injected"}));
    EXPECT_EQ(holder.GetComponent<TokenHolder>()->_wallet, &wallet);
    EXPECT_EQ(holder.GetTransform().Parent(), &parent);

    // Taken before the destruction, so that it can show that destroying the holder also ends
    // components on its children.
    Ref<TokenHolder> inner(holder.GetTransform().Find("Inner")->GetGameObject().GetComponent<TokenHolder>());
    Object::Destroy(&holder);
    scenes.EndOfFrame();
    EXPECT_FALSE(inner);
}

TEST_F(PrefabInstantiation, RestrictedServicesReachOnlyTheirComponentType) {
    AssetDatabase assets(root);
    TemplateInstantiator templates(assets, registry);
    PrefabInstantiator prefabs(container, templates);

    GameObject& scene = prefabs.Instantiate("Runner/Scene", scenes.ActiveScene());
    EXPECT_EQ(scene.GetComponent<GameRoot>()->_canvas, &canvas) << "a derived type of the restriction is accepted";
    try {
        prefabs.Instantiate("Runner/Bad", scenes.ActiveScene());
        // FAIL returns from the test instead of throwing, so the catch below cannot take it for
        // the expected refusal.
        FAIL() << "expected a refusal";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("injectable only into 'BaseRoot'"), std::string::npos) << e.what();
    }
}

TEST_F(PrefabInstantiation, ObjectsBuiltInCodeAreInjectedToo) {
    AssetDatabase assets(root);
    TemplateInstantiator templates(assets, registry);
    PrefabInstantiator prefabs(container, templates);
    GameObject& go = GameObject::Create(scenes.ActiveScene(), "Built");
    // Deactivated before the component is added, which holds Awake back until the label is set and
    // the injection is done.
    go.SetActive(false);
    auto& child = GameObject::Create(go.GetTransform(), "Child").AddComponent<TokenHolder>();
    child._label = "coded";
    // Called on the parent although the component sits on the child, so injection has to walk down
    // the tree.
    prefabs.InjectGameObject(go);
    go.SetActive(true);
    EXPECT_EQ(g_journal, std::vector<std::string>{"coded injected"});
}
