/*
 * Drives the popup queue of a real scene and checks which popup is on screen, which ones wait, and
 * what happens to the dimmed background. The fixture writes one popup prefab to a temporary
 * folder, builds a scene with two canvases, binds everything into a container and starts it. Tests
 * then ask the scene's popup controller for labelled popups. Each popup writes its lifecycle calls
 * to a shared log, so most checks compare the order of entries there. Time moves only when a test
 * advances the application, which lets the fades be checked part way through.
 */
#include "core/base_popup_view.h"
#include "core/base_scene.h"
#include "core/popup_controller.h"

#include "platform/app/application.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Velmora;
using namespace Velmora::Platform;

namespace {

// Shared by all popups of a test, so the order between different popups can be seen. It outlives
// the fixture, so SetUp has to empty it.
std::vector<std::string> g_log;

class NotePopup : public Core::BasePopupView {
public:
    // Filled in by the callback that Request passes along. A "?" in the log would mean that a
    // popup was shown, hidden or disposed without its data.
    std::string label = "?";
    void OnInit() override { g_log.push_back("init"); }
    void OnShow() override { g_log.push_back("show " + label); }
    void OnHide() override { g_log.push_back("hide " + label); }
    void OnDispose() override {
        g_log.push_back("dispose " + label);
        // The override replaces the base step, so it has to pass the call on itself.
        BasePopupView::OnDispose();
    }
};

class TestScene : public Core::BaseScene {};

class PopupQueue : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes whole.
        root = std::filesystem::temp_directory_path() / ("velmora-popups-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Popups");
        std::ofstream(root / "Popups/Note.json") << R"({ "name": "Note", "components": [ { "type": "NotePopup" } ] })";
        // The name must equal the "type" in the JSON above, as that is how the prefab's component
        // is matched to this class.
        registry.Register<NotePopup>("NotePopup");
        assets = std::make_unique<AssetDatabase>(root);
        templates = std::make_unique<TemplateInstantiator>(*assets, registry);
        prefabs = std::make_unique<PrefabInstantiator>(container, *templates);

        GameObject& sceneRoot = GameObject::Create(app.Scenes().ActiveScene(), "Scene");
        scene = &sceneRoot.AddComponent<TestScene>();
        sceneCanvas = &GameObject::Create(sceneRoot.GetTransform(), "SceneCanvas").AddComponent<Canvas>();
        GameObject& popupCanvasGo = GameObject::Create(sceneRoot.GetTransform(), "PopupCanvas");
        popupCanvas = &popupCanvasGo.AddComponent<Canvas>();
        background = &popupCanvasGo.AddComponent<Image>();
        // Starts disabled, so a background found enabled later was switched on by the controller.
        background->SetEnabled(false);
        // Tests ask for the left-hand name. The right-hand one is the JSON file's path below the
        // root, without its extension.
        paths.Add("NotePopupView", "Popups/Note");

        // Both canvases are bound as the same type, so only the id tells them apart.
        container.Bind<Canvas>().FromInstance(sceneCanvas).WithId("SceneCanvas");
        container.Bind<Canvas>().FromInstance(popupCanvas).WithId("PopupCanvas");
        container.Bind<Core::BaseScene::PopupPaths>().FromInstance(&paths).WithId("PopupViewPrefabPaths");
        container.Bind<PrefabInstantiator>().FromInstance(prefabs.get());
        container.Bind<TweenSystem>().FromInstance(&tweens);
        container.Bind<Core::IScene>().FromInstance(scene);
        // The scene was made by AddComponent and not by the container, so it is injected by hand,
        // after the bindings above exist and before Start initialises it.
        container.Inject(*scene);
        container.Start();  // initialises the scene root, bound as the scene
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Asks for a popup and labels it through the setup callback. The label is captured by value,
    // so the callback does not depend on the caller's string. The popup comes back at once, even
    // when it has to wait its turn.
    NotePopup& Request(const std::string& label) {
        return scene->GetPopupController().ShowPopupView<NotePopup>("NotePopupView", [label](NotePopup& p) { p.label = label; });
    }

    std::filesystem::path root;
    // Members are destroyed in reverse order, so the tween system goes before the application it
    // was built on, and the prefab instantiator before the container and templates it refers to.
    // Keep that in mind when moving a declaration.
    Application app;
    TweenSystem tweens{app};
    ComponentRegistry registry;
    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<TemplateInstantiator> templates;
    Container container;
    std::unique_ptr<PrefabInstantiator> prefabs;
    Core::BaseScene::PopupPaths paths;
    // The four pointers below are set in SetUp and refer to components in the application's active
    // scene. The fixture does not own them.
    TestScene* scene = nullptr;
    Canvas* sceneCanvas = nullptr;
    Canvas* popupCanvas = nullptr;
    Image* background = nullptr;
};

}  // namespace

TEST_F(PopupQueue, PopupsComeOnScreenOneAtATimeInRequestOrder) {
    NotePopup& first = Request("first");
    NotePopup& second = Request("second");
    NotePopup& third = Request("third");
    // Three "init" entries but a single "show": the second and third popups are built, yet stay
    // inactive until their turn.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init", "show first", "init", "init"}))
        << "every popup is built and given its data at request time";
    EXPECT_EQ(scene->GetPopupController().ActivePopupView(), &first);
    EXPECT_TRUE(scene->GetPopupController().HasPopupViewInQueue());
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());

    // 0.3 s is longer than the 0.25 s fade, so the dimming has reached its final alpha of 0.25.
    app.Advance(0.3);
    EXPECT_FLOAT_EQ(background->Alpha(), 0.25f);
    first.Hide();
    EXPECT_EQ(scene->GetPopupController().ActivePopupView(), &second);
    app.Advance(0.3);
    EXPECT_TRUE(background->Enabled()) << "the background stays dimmed between popups";
    EXPECT_FLOAT_EQ(background->Alpha(), 0.25f);

    second.Hide();
    // The third popup is on screen by now and nothing is behind it, so the queue counts waiting
    // popups only, not the active one.
    EXPECT_FALSE(scene->GetPopupController().HasPopupViewInQueue());
    third.Hide();
    EXPECT_EQ(scene->GetPopupController().ActivePopupView(), nullptr);
    // Two steps straddle the end of the fade: after 0.1 s it is still running, after 0.1 + 0.2 =
    // 0.3 s it is past 0.25 s and the background is off.
    app.Advance(0.1);
    EXPECT_TRUE(background->Enabled()) << "fading out takes 0.25 s";
    app.Advance(0.2);
    EXPECT_FALSE(background->Enabled());
    // Each popup is hidden and disposed before the next one is shown, so two are never on screen
    // together.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init", "show first", "init", "init", "hide first", "dispose first",
                                               "show second", "hide second", "dispose second", "show third",
                                               "hide third", "dispose third"}));
}

TEST_F(PopupQueue, ACanvasDestroyedUnderTheSceneRootIsAnErrorNamingTheScene) {
    // Pairs the wording expected in the message with the getter that should produce it, so both
    // canvases go through the same steps.
    const struct {
        const char* canvas;
        Platform::Canvas& (Core::BaseScene::*get)() const;
    } cases[] = {{"popup canvas", &Core::BaseScene::PopupCanvas}, {"scene canvas", &Core::BaseScene::SceneCanvas}};
    for (const auto& c : cases) {
        // The reference is fetched while the canvas still exists. The same getter has to throw on
        // the next call, once the canvas is destroyed.
        Canvas& canvas = (scene->*c.get)();
        Object::DestroyImmediate(&canvas);
        try {
            (scene->*c.get)();
            ADD_FAILURE() << c.canvas << ": no error";
        } catch (const std::logic_error& e) {
            // 'Scene' is the name SetUp gave the root object.
            EXPECT_EQ(std::string(e.what()), std::string("Scene root on 'Scene': its ") + c.canvas + " is destroyed");
        }
    }
    EXPECT_THROW(Request("late"), std::logic_error) << "a popup has no canvas to go under";
}

TEST_F(PopupQueue, APopupHiddenWhileWaitingIsNeverShown) {
    NotePopup& first = Request("first");
    // A Ref turns false once its object is destroyed, so the popup can be asked about after it has
    // gone. A plain reference could not be used for that.
    Ref<NotePopup> waiting(Request("waiting"));
    waiting->Hide();
    // Runs one frame without letting time pass, so the popup's removal cannot depend on a delay.
    app.Frame(0.0);
    EXPECT_FALSE(waiting) << "destroyed at once";
    first.Hide();
    // With "first" hidden, the queue would move on to "waiting" if it were still listed. A null
    // active popup shows that it was taken out.
    EXPECT_EQ(scene->GetPopupController().ActivePopupView(), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "show waiting"), 0);
}

TEST_F(PopupQueue, ShowingAPopupDirectlyFailsAndChangesNothing) {
    NotePopup& popup = Request("only");
    try {
        popup.Show();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot call Show() method of PopupView directly.");
    }
    // The failed call must leave the popup that was already on screen as the active one.
    EXPECT_EQ(scene->GetPopupController().ActivePopupView(), &popup);
}

TEST_F(PopupQueue, AnUnknownPopupNameFailsNamingIt) {
    try {
        scene->GetPopupController().ShowPopupView("MissingPopupView");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'MissingPopupView'"), std::string::npos);
    }
    // Either a disabled image or an alpha of zero is enough, since both leave nothing dimmed to
    // see.
    EXPECT_FALSE(background->Enabled() && background->Alpha() > 0) << "no dimming is left behind";
}

TEST_F(PopupQueue, DisposingTheSceneDisposesThePopupOnScreenAndTheWaitingOnes) {
    Request("first");
    Request("second");
    // Drops the "init" and "show" entries, so that only what disposal does is compared.
    g_log.clear();
    scene->Dispose();
    // No "hide first" appears: disposal does not go through the hide step. The popup on screen
    // goes first, then the waiting one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"dispose first", "dispose second"}));
}
