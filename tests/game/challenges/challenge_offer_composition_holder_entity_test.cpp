// The offer popup's live preview holder: loads a composition under itself and disposes
// of the one it shows.
#include "tests/game/challenges/challenge_scene.h"

#include "game/challenges/challenge_offer_composition_holder_entity.h"

#include <gtest/gtest.h>

namespace Velmora::Game::ChallengeTests {
namespace {

TEST(ChallengeOfferPreview, LoadsUnderTheHolderAndDisposesOnlyTheLatest) {
    ChallengeScene s;
    Platform::GameObject& go = Platform::GameObject::Create(s.ActiveScene(), "Holder");
    go.SetActive(false);
    go.AddComponent<ChallengeOfferCompositionHolderEntity>();
    s.prefabs.InjectGameObject(go);
    go.SetActive(true);
    auto& holder = *go.GetComponent<ChallengeOfferCompositionHolderEntity>();

    holder.LoadComposition("Challenges/Betting");
    Platform::GameObject* first = holder.CompositionGo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), &go);
    EXPECT_NE(first->GetComponent<TestChallengeEntity>(), nullptr) << "a live challenge, lenses and all";

    holder.LoadComposition("Challenges/NoLens");
    EXPECT_NE(holder.CompositionGo(), first);
    holder.DisposeComposition();
    EXPECT_EQ(holder.CompositionGo(), nullptr);
    s.RunFor(0.05);  // destroys are deferred to the frame's end
    ASSERT_EQ(go.GetTransform().ChildCount(), 1) << "the first composition stays";
    EXPECT_EQ(&go.GetTransform().GetChild(0).GetGameObject(), first);
    holder.DisposeComposition();  // nothing shown: nothing happens
}

TEST(ChallengeOfferPreview, AMissingTemplateFailsNamingItsPath) {
    ChallengeScene s;
    Platform::GameObject& go = Platform::GameObject::Create(s.ActiveScene(), "Holder");
    go.SetActive(false);
    go.AddComponent<ChallengeOfferCompositionHolderEntity>();
    s.prefabs.InjectGameObject(go);
    go.SetActive(true);
    try {
        go.GetComponent<ChallengeOfferCompositionHolderEntity>()->LoadComposition("Challenges/Nowhere");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Challenges/Nowhere"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Velmora::Game::ChallengeTests
