// The end of the game: scenes go while the facilities they call into are still there.
#include "platform/app/application.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

struct Facility {};

// Says on its way out whether it could still reach the application's facility, as a
// component that kills its tweens does.
class FacilityUser final : public Component {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void OnDestroy() override {
        Application* app = System().App();
        log->push_back(GetGameObject().Name() + (app && app->Find<Facility>() ? ": facility found" : ": facility gone"));
    }
};

void Populate(Application& app, std::vector<std::string>& log) {
    GameObject& sdk = GameObject::Create(app.Scenes().ActiveScene(), "Sdk");
    app.Scenes().KeepAlive(sdk);
    sdk.AddComponent<FacilityUser>().log = &log;
    GameObject::Create(app.Scenes().ActiveScene(), "Level").AddComponent<FacilityUser>().log = &log;
}

}  // namespace

TEST(ApplicationShutdown, TheKeepAliveSceneGoesLastWhileFacilitiesCanStillBeFound) {
    std::vector<std::string> log;
    Facility facility;
    {
        Application app;
        app.Provide(&facility);
        Populate(app, log);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Level: facility found", "Sdk: facility found"}));
}

TEST(ApplicationShutdown, AnExplicitShutdownEndsTheScenesThenTheFacilitiesOnce) {
    std::vector<std::string> log;
    Facility facility;
    Application app;
    app.Provide(&facility);
    Populate(app, log);

    app.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"Level: facility found", "Sdk: facility found"}));
    EXPECT_EQ(app.Find<Facility>(), nullptr);
    EXPECT_EQ(app.Scenes().KeepAliveScene().RootCount(), 0);
    EXPECT_TRUE(app.IsShutDown());
    app.Shutdown();
    EXPECT_EQ(log.size(), 2u);
}
