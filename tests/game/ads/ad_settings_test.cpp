/*
 * Checks how ad settings get from a JSON asset to the ad SDK. The first tests load settings from a
 * temporary asset folder and from the shipped assets, and go through a table of faulty ones whose
 * errors must name the asset and the field. The rest run the installer, which reads the settings
 * while binding and places one manager behind several interfaces in a container.
 */
#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_installer.h"
#include "game/ads/ad_settings.h"

#include "ad_test_support.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::AdTests;

TEST(AdSettings, AreReadFromTheSettingsAsset) {
    TempAssetRoot root(ValidAdsJson);
    Platform::AssetDatabase assets(root.Root());
    const AdSettings s = AdSettings::Load(assets);
    // The SDK key is exactly 86 characters long. The error table below relies on the same length.
    EXPECT_EQ(s.SdkKey, std::string(86, 'A'));
    EXPECT_EQ(s.BannerAdUnits, std::vector<std::string>{"0123456789abcdef"});
    EXPECT_EQ(s.InterstitialAdUnits, std::vector<std::string>{"fedcba9876543210"});
    EXPECT_EQ(s.RewardedVideoAdUnits, std::vector<std::string>{"00112233445566ff"});
}

TEST(AdSettings, TheShippedSettingsAreWellFormed) {
    // Reads the game's own asset folder instead of a temporary one, so a mistake in the real
    // settings fails here before the game is run.
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    EXPECT_NO_THROW(AdSettings::Load(assets));
}

TEST(AdSettings, BadSettingsNameTheAssetAndTheField) {
    const std::string key(86, 'k');
    // A valid set of ad units without braces around it, so that a case can put a faulty key in
    // front and have nothing else wrong.
    const std::string units = R"("BannerAdUnits": ["0123456789abcdef"], "InterstitialAdUnits": ["0123456789abcdef"],
                                  "RewardedVideoAdUnits": ["0123456789abcdef"])";
    // Each case breaks one rule. The key of 85 letters plus "!" has the right length of 86, so
    // only the character check can reject it. The upper-case unit has 16 valid hex digits and
    // fails on case alone, with its index [0] in the message.
    const struct {
        std::string json;
        std::string mentions;
    } cases[] = {
        {"[1, 2]", "must be a JSON object"},
        {"{" + units + "}", "field 'SdkKey': missing"},
        {R"({"SdkKey": 5, )" + units + "}", "field 'SdkKey': must be a string"},
        {R"({"SdkKey": "short", )" + units + "}", "field 'SdkKey': must be 86"},
        {R"({"SdkKey": ")" + std::string(85, 'k') + R"(!", )" + units + "}", "some of them not allowed"},
        {R"({"SdkKey": ")" + key + R"(", "BannerAdUnits": [], "InterstitialAdUnits": ["0123456789abcdef"],
             "RewardedVideoAdUnits": ["0123456789abcdef"]})",
         "field 'BannerAdUnits': must be a non-empty array"},
        {R"({"SdkKey": ")" + key + R"(", "BannerAdUnits": ["0123456789abcdef"], "InterstitialAdUnits": ["0123456789ABCDEF"],
             "RewardedVideoAdUnits": ["0123456789abcdef"]})",
         "field 'InterstitialAdUnits[0]': '0123456789ABCDEF' is not 16 lower-case hexadecimal digits"},
        {R"({"SdkKey": ")" + key + R"(", "BannerAdUnits": ["0123456789abcdef"], "InterstitialAdUnits": ["0123456789abcdef"]})",
         "field 'RewardedVideoAdUnits': missing"},
    };
    for (const auto& c : cases) {
        TempAssetRoot root(c.json);
        Platform::AssetDatabase assets(root.Root());
        try {
            AdSettings::Load(assets);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const Platform::AssetError& e) {
            const std::string message = e.what();
            // Checked for every case, so that the message leads to the asset as well as to the
            // fault.
            EXPECT_NE(message.find("Settings/Ads"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}

TEST(AdManagerInstaller, BindsOneEagerManagerUnderEveryAdInterfaceWithTheAssetSettings) {
    TempAssetRoot root(ValidAdsJson);
    Platform::AssetDatabase assets(root.Root());
    RecordingAdSdk sdk;
    Platform::Container c;
    c.Bind<Platform::AssetDatabase>().FromInstance(&assets);
    c.Bind<Platform::IAdSdk>().FromInstance(&sdk);
    // Reads the settings right away, so the asset database has to be bound before this call.
    AdManagerInstaller::InstallBindings(c);
    c.Start();

    IAdManager& manager = c.Resolve<IAdManager>();
    // Each interface is a separate base of the manager and may have its own address. Casting to
    // the same type first makes the comparison show that both names lead to one object.
    EXPECT_EQ(static_cast<IBannerListener*>(&manager), &c.Resolve<IBannerListener>());
    EXPECT_EQ(static_cast<IInterstitialListener*>(&manager), &c.Resolve<IInterstitialListener>());
    EXPECT_EQ(static_cast<IRewardedVideoListener*>(&manager), &c.Resolve<IRewardedVideoListener>());
    EXPECT_EQ(c.TryResolve<AdManager>(), nullptr) << "bound under its interfaces only";

    manager.InitTesmarAdSDK({});
    ASSERT_EQ(sdk.calls.size(), 1u);
    // The three units in the asset differ, so this also shows that each list reaches its own
    // place: rewarded, banner, interstitial.
    EXPECT_EQ(sdk.calls[0], "Initialize(" + std::string(86, 'A') +
                                ",00112233445566ff,0123456789abcdef,fedcba9876543210,release)");
    sdk.Initialized.Invoke("ok");
    // The handlers are attached once the SDK reports its start. Seeing 18 first gives the zero
    // after disposal its meaning.
    EXPECT_EQ(sdk.HandlerCount(), 18u);
    EXPECT_TRUE(c.Dispose().empty());
    EXPECT_EQ(sdk.HandlerCount(), 0u) << "the container disposes the manager";
}

TEST(AdManagerInstaller, BadSettingsStopTheInstallerThatReadsThem) {
    // The key is too short and the ad units are absent. The error has to come from installing the
    // bindings, not later from Start or from the first use of the manager.
    TempAssetRoot root(R"({"SdkKey": "x"})");
    Platform::AssetDatabase assets(root.Root());
    RecordingAdSdk sdk;
    Platform::Container c;
    c.Bind<Platform::AssetDatabase>().FromInstance(&assets);
    c.Bind<Platform::IAdSdk>().FromInstance(&sdk);
    EXPECT_THROW(AdManagerInstaller::InstallBindings(c), Platform::AssetError);
}
