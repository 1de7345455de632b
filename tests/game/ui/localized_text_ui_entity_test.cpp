// Template labels that take their words from the language table.
#include "game/ui/localized_text_ui_entity.h"

#include "platform/ui/text_label.h"
#include "tests/game/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::UiTests;

namespace {

// An asset root with a one-key English table and a banner whose label says "TEMPLATE".
class LabelRoot {
public:
    // Folders come first because an ofstream does not create them. Key and format are pasted into
    // the JSON unescaped, so a caller must pass text that is already valid inside a JSON string.
    // Each stream is a temporary that closes at the end of its statement, leaving the files
    // complete on disk when the constructor returns.
    explicit LabelRoot(const std::string& key, const std::string& format) {
        std::filesystem::create_directories(root.Path() / "Localization");
        std::filesystem::create_directories(root.Path() / "UI");
        std::ofstream(root.Path() / "Localization/en.json") << R"({ "label_hello": "Hello" })";
        std::ofstream(root.Path() / "UI/Banner.json")
            << R"({ "name": "Banner", "components": [ { "type": "RectTransform" },
                 { "type": "TextLabel", "_text": "TEMPLATE" },
                 { "type": "LocalizedTextUIEntity", "_key": ")"
            << key << R"(", "_format": ")" << format << R"(" } ] })";
    }
    const std::filesystem::path& Path() const { return root.Path(); }

private:
    TempFolder root;
};

TEST(LocalizedText, TheLabelShowsTheTableTextInItsFormat) {
    const struct {
        const char* key;
        const char* format;
        std::string shown;
        size_t logLines;  // a missing key is reported
    } cases[] = {
        {"label_hello", "{0}", "Hello", 0},
        {"label_hello", "\\uf013  {0}!", "\xef\x80\x93  Hello!", 0},
        {"label_missing", "{0}", "label_missing", 1},
    };
    for (const auto& c : cases) {
        // Declared before the world, so the folder is still there while the world is torn down.
        const LabelRoot root(c.key, c.format);
        UiWorld world(root.Path());
        Platform::GameObject& banner = world.prefabs->Instantiate("UI/Banner", world.sceneCanvas->GetTransform());
        EXPECT_EQ(banner.GetComponent<Platform::TextLabel>()->Text(), c.shown) << c.key << " " << c.format;
        EXPECT_EQ(world.log.lines.size(), c.logLines) << c.key;
    }
}

TEST(LocalizedText, WithoutATableTheTemplateTextStays) {
    const LabelRoot root("label_hello", "{0}");
    Platform::Application app;
    Platform::AssetDatabase assets(root.Path());
    Platform::ComponentRegistry registry;
    // Only the component types are registered; no Localization is created or injected here, so the
    // label has nothing to replace its template text with.
    RegisterUiComponents(registry);
    Platform::TemplateInstantiator templates(assets, registry);
    Platform::GameObject& banner = templates.Instantiate("UI/Banner", app.Scenes().ActiveScene());
    EXPECT_EQ(banner.GetComponent<Platform::TextLabel>()->Text(), "TEMPLATE");
}

}  // namespace
