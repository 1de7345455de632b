// The attribution SDK stand-in and its scene object.
#include "game/telemetry/telemetry_test_support.h"
#include "platform/sdk/attribution_sdk_object.h"
#include "platform/sdk/stand_in_attribution_sdk.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Velmora;
using Platform::AttributionSdkEvent;
using TelemetryTests::Records;
using TelemetryTests::TempFolder;

// The event tracked before Start has to throw and also leave no trace, which the count of two
// records below confirms.
TEST(AttributionSdkStandIn, WritesItsStartAndEveryTrackedTokenWithTheClocksTime) {
    TempFolder data;
    Platform::Application app;
    Platform::StandInAttributionSdk sdk(app.GetClock(), data.Path());
    EXPECT_THROW(sdk.TrackEvent(AttributionSdkEvent("abc123")), std::logic_error);
    app.Advance(0.5);
    sdk.Start({"app0token123", Platform::AttributionSdkEnvironment::Production});
    sdk.TrackEvent(AttributionSdkEvent("h4t9vd"));
    const auto records = Records(sdk.LogFile());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["event"], "sdk_started");
    EXPECT_EQ(records[0]["environment"], "production");
    EXPECT_EQ(records[1]["event"], "track_event");
    EXPECT_EQ(records[1]["token"], "h4t9vd");
    // The clock moved 0.5 seconds before Start and not since, so the event is stamped 0.5.
    EXPECT_NEAR(records[1]["time"].get<double>(), 0.5, 1e-9);
}

TEST(AttributionSdkStandIn, RejectsTokensNotInTheServicesForm) {
    TempFolder data;
    Platform::Application app;
    Platform::StandInAttributionSdk sdk(app.GetClock(), data.Path());
    // Starting comes first because an unstarted SDK answers TrackEvent with a plain logic_error,
    // which would not match the invalid_argument expected below.
    sdk.Start({"app0token123", Platform::AttributionSdkEnvironment::Sandbox});
    // Two of these miss on length alone, with five and seven characters. The six-character ones
    // fail on capitals, a hyphen or a space.
    for (const char* bad : {"", "abc12", "abc1234", "ABC123", "abc-12", "abc 12"})
        EXPECT_THROW(sdk.TrackEvent(AttributionSdkEvent(bad)), std::invalid_argument) << '"' << bad << '"';
    EXPECT_THROW(sdk.Start({"again", Platform::AttributionSdkEnvironment::Sandbox}), std::logic_error);
}

namespace {

// The scene object built from a template with the stand-in injected.
struct SdkObjectRig {
    TempFolder root;
    TempFolder data;
    Platform::Application app;
    // The initialiser reads app and data, so both must stay declared above it. Members are
    // destroyed in reverse order, so the clock also outlives the SDK.
    Platform::StandInAttributionSdk sdk{app.GetClock(), data.Path()};
    Platform::ComponentRegistry registry;
    // Held by pointer so that the constructor body can build it after the template file has been
    // written.
    std::unique_ptr<Platform::AssetDatabase> assets;
    std::unique_ptr<Platform::TemplateInstantiator> templates;
    Platform::Container container;

    explicit SdkObjectRig(const std::string& componentJson) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the asset database is given the folder.
        std::ofstream(root.Path() / "Adjust.json")
            << R"({"name": "Adjust", "components": [)" + componentJson + "]}";
        assets = std::make_unique<Platform::AssetDatabase>(root.Path());
        templates = std::make_unique<Platform::TemplateInstantiator>(*assets, registry);
        // The template names its component type as text, so the type has to be registered before
        // Place instantiates it.
        registry.Register<Platform::AttributionSdkObject>(Platform::AttributionSdkObject::TypeName);
        container.Bind<Platform::IAttributionSdk>().FromInstance(&sdk);
    }
    // Kept apart from the constructor so that a test can build the rig first and catch only what
    // instantiating the template throws.
    void Place() {
        Platform::PrefabInstantiator prefabs(container, *templates);
        prefabs.Instantiate("Adjust", app.Scenes().ActiveScene());
    }
};

}  // namespace

TEST(AttributionSdkObject, StartsTheSdkWithTheValuesSetOnIt) {
    SdkObjectRig rig(R"({"type": "AttributionSdkObject", "appToken": "velmora2kx7q", "environment": "Production"})");
    rig.Place();
    ASSERT_TRUE(rig.sdk.IsStarted());
    const auto records = Records(rig.sdk.LogFile());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["appToken"], "velmora2kx7q");
    EXPECT_EQ(records[0]["environment"], "production");
}

TEST(AttributionSdkObject, WaitsWhenToldToStartManually) {
    // The environment is left out here and Place must still succeed, so a template may omit that
    // field when starting manually.
    SdkObjectRig rig(R"({"type": "AttributionSdkObject", "appToken": "velmora2kx7q", "startManually": true})");
    rig.Place();
    EXPECT_FALSE(rig.sdk.IsStarted());
}

TEST(AttributionSdkObject, BadValuesAreRejectedNamingTheField) {
    const struct {
        const char* component;
        const char* mentions;
    } cases[] = {
        {R"({"type": "AttributionSdkObject", "appToken": ""})", "appToken"},
        {R"({"type": "AttributionSdkObject", "appToken": "velmora2kx7q", "environment": "Staging"})", "environment"},
        {R"({"type": "AttributionSdkObject", "appToken": 12})", "appToken"},
    };
    for (const auto& c : cases) {
        SdkObjectRig rig(c.component);
        try {
            rig.Place();
            // Reached when Place did not throw. It records a failure without leaving the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.component;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        // A rejected component must not have started the SDK before it threw.
        EXPECT_FALSE(rig.sdk.IsStarted());
    }
}
