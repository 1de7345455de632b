// Static batches: a batch group gathers the active meshes of its subtree, itself included.
#include "utils/batch_group.h"

#include "platform/assets/engine_components.h"
#include "platform/assets/template_instantiator.h"
#include "platform/scene/scene_system.h"
#include "utils/utility_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Velmora;
using namespace Velmora::Platform;

namespace {

// Lists the batch in its own order, separated by spaces, so one comparison checks members and
// order together. An entry that no longer points to a renderer reads "gone" instead of being
// dereferenced.
std::string Names(const Utils::BatchGroup& group) {
    std::string out;
    for (const auto& r : group.Batch()) out += (out.empty() ? "" : " ") + (r ? r->GetGameObject().Name() : std::string("gone"));
    return out;
}

class StaticBatches : public ::testing::Test {
protected:
    // The component types are registered after the instantiator is built but before a test creates
    // its first object from a template.
    StaticBatches() : db(std::filesystem::path(VELMORA_TEST_FIXTURES) / "assets"), instantiator(db, registry) {
        RegisterEngineComponents(registry);
        Utils::RegisterUtilityComponents(registry);
    }
    // The order matters: members are built as declared, so the registry and the database exist
    // before the instantiator receives them.
    SceneSystem system;
    ComponentRegistry registry;
    AssetDatabase db;
    TemplateInstantiator instantiator;
};

}  // namespace

TEST_F(StaticBatches, OnCreationTheActiveMeshesOfTheSubtreeAreCombined) {
    GameObject& root = instantiator.Instantiate("Engine/Scenery", system.ActiveScene());
    auto* group = root.GetComponent<Utils::BatchGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Combined());
    EXPECT_EQ(Names(*group), "Scenery Rock Moss") << "inactive objects and disabled renderers stay out";
}

TEST_F(StaticBatches, WithoutStartOnInitItWaitsForCombine) {
    GameObject& level = instantiator.Instantiate("Engine/LazyScenery", system.ActiveScene());
    auto* group = level.GetTransform().Find("Lazy")->GetGameObject().GetComponent<Utils::BatchGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->StartOnInit());
    EXPECT_FALSE(group->Combined());
    EXPECT_TRUE(group->Batch().empty());

    // Hidden is switched on before the first Combine, so it joins the batch as the fourth name.
    level.GetTransform().Find("Lazy/Hidden")->GetGameObject().SetActive(true);
    group->Combine();
    EXPECT_TRUE(group->Combined());
    EXPECT_EQ(Names(*group), "Lazy Rock Moss Hidden");
    // Had the second call appended, the batch would hold eight entries instead of four.
    group->Combine();
    EXPECT_EQ(group->Batch().size(), 4u) << "combining again replaces the batch";
}
