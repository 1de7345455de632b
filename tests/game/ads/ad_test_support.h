/*
 * Test doubles and fixtures that let ad code run without a real SDK or real settings. The
 * recording listener and the recording SDK both turn calls into text lines, so a test can compare
 * a whole sequence with one expected list. The SDK double raises no event by itself: a test sets
 * its readiness fields, fires its events by hand, then reads the listener's log and the SDK's own
 * list. Settings come either ready-made in memory or as JSON text written into a temporary asset
 * root, which exercises the loading path as well.
 */
#pragma once
// Shared by the ad tests: a listener of all three formats that writes every call as a
// line, an SDK that records what it was asked, settings, and throwaway asset roots.
#include "game/ads/ad_settings.h"
#include "game/ads/iad_manager.h"
#include "platform/sdk/ad_sdk.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Velmora::Game::AdTests {

using Lines = std::vector<std::string>;

// The switch has no default, so a compiler that warns on unhandled enumerators can point here when
// a result is added; a value outside the three comes out as "?".
inline std::string ResultName(Platform::RewardedAdResult r) {
    switch (r) {
        case Platform::RewardedAdResult::Failed: return "Failed";
        case Platform::RewardedAdResult::Skipped: return "Skipped";
        case Platform::RewardedAdResult::Finished: return "Finished";
    }
    return "?";
}

// Writes "<name> <operation>(<args>)" into a shared log; `during` runs inside a chosen
// operation so a test can change the lists mid-relay.
class RecordingListener : public IBannerListener, public IInterstitialListener, public IRewardedVideoListener {
public:
    // The log is held by reference and must outlive the listener. Giving several listeners the
    // same log keeps their calls in one sequence, and the name at the start of each line tells
    // them apart.
    RecordingListener(std::string name, Lines& log) : _name(std::move(name)), _log(log) {}

    // The bare operation name, such as "OnBannerLoaded", without the bracket. Left empty, it
    // matches no call, because no line starts with "(", so `during` stays idle even when it is
    // set.
    std::string duringOperation;
    std::function<void()> during;

    void OnBannerLoaded(const std::string& id) override { Note("OnBannerLoaded(" + id + ")"); }
    void OnBannerFailed(const std::string& id, const std::string& e) override { Note("OnBannerFailed(" + id + "," + e + ")"); }
    void OnBannerClicked(const std::string& id) override { Note("OnBannerClicked(" + id + ")"); }
    void OnBannerExpanded(const std::string& id) override { Note("OnBannerExpanded(" + id + ")"); }
    void OnBannerCollapsed(const std::string& id) override { Note("OnBannerCollapsed(" + id + ")"); }

    void OnInterstitialLoaded(const std::string& id) override { Note("OnInterstitialLoaded(" + id + ")"); }
    void OnInterstitialFailed(const std::string& id, const std::string& e) override {
        Note("OnInterstitialFailed(" + id + "," + e + ")");
    }
    void OnInterstitialDismissed(const std::string& id) override { Note("OnInterstitialDismissed(" + id + ")"); }
    void OnInterstitialExpired(const std::string& id) override { Note("OnInterstitialExpired(" + id + ")"); }
    void OnInterstitialShown(const std::string& id) override { Note("OnInterstitialShown(" + id + ")"); }
    void OnInterstitialClicked(const std::string& id) override { Note("OnInterstitialClicked(" + id + ")"); }

    void OnRewardedVideoLoaded(const std::string& id) override { Note("OnRewardedVideoLoaded(" + id + ")"); }
    void OnRewardedVideoFailed(const std::string& id, const std::string& e) override {
        Note("OnRewardedVideoFailed(" + id + "," + e + ")");
    }
    void OnRewardedVideoExpired(const std::string& id) override { Note("OnRewardedVideoExpired(" + id + ")"); }
    void OnRewardedVideoShown(const std::string& id) override { Note("OnRewardedVideoShown(" + id + ")"); }
    void OnRewardedVideoClicked(const std::string& id) override { Note("OnRewardedVideoClicked(" + id + ")"); }
    void OnRewardedVideoPlayFailed(const std::string& id, const std::string& e) override {
        Note("OnRewardedVideoPlayFailed(" + id + "," + e + ")");
    }
    // Only the label, the amount and the ad unit of the info reach the line; a difference in
    // another field of the reward or the info would not show in a log comparison.
    void OnRewardedVideoRewardReceived(const std::string& id, const Platform::AdReward& r,
                                       const Platform::AdInfo& info) override {
        Note("OnRewardedVideoRewardReceived(" + id + "," + r.Label + "," + std::to_string(r.Amount) + "," +
             info.AdUnitId + ")");
    }
    void OnRewardedVideoClosed(const std::string& id) override { Note("OnRewardedVideoClosed(" + id + ")"); }
    void OnRewardedVideoFromAppLeft(const std::string& id) override { Note("OnRewardedVideoFromAppLeft(" + id + ")"); }
    void OnRewardedAdResultCallback(Platform::RewardedAdResult r) override {
        Note("OnRewardedAdResultCallback(" + ResultName(r) + ")");
    }

private:
    // The line is written before `during` runs, so whatever `during` causes appears after the call
    // that triggered it. The added "(" makes the whole operation name match and not just a prefix.
    // `during` is not cleared, so it runs again at each matching call; one that triggers its own
    // operation on this listener would recurse.
    void Note(const std::string& call) {
        _log.push_back(_name + " " + call);
        if (during && call.starts_with(duringOperation + "(")) during();
    }
    std::string _name;
    Lines& _log;
};

// An SDK that only records the calls it gets; tests raise its events by hand.
class RecordingAdSdk : public Platform::IAdSdk {
public:
    // Only the first unit of each list is written down. The at(0) calls throw std::out_of_range on
    // an empty list, so each format needs at least one unit here.
    void Initialize(const std::string& appKey, const std::vector<std::string>& rewarded,
                    const std::vector<std::string>& banner, const std::vector<std::string>& interstitial,
                    bool debugMode) override {
        calls.push_back("Initialize(" + appKey + "," + rewarded.at(0) + "," + banner.at(0) + "," + interstitial.at(0) +
                        "," + (debugMode ? "debug" : "release") + ")");
    }
    // The two readiness questions return the fields below and leave no line in `calls`, so code
    // may poll them without disturbing an expected list.
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadBanner() override { calls.push_back("LoadBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }

    // Handlers attached to the SDK's format events, the start-up event aside.
    size_t HandlerCount() const {
        // A plain sum over 18 events: one handler on each gives 18, and 0 means that nothing is
        // attached to them. It cannot tell a missing handler on one event from a doubled one on
        // another.
        return BannerLoaded.Count() + BannerFailed.Count() + BannerClicked.Count() + BannerExpanded.Count() +
               BannerCollapsed.Count() + InterstitialLoaded.Count() + InterstitialFailed.Count() +
               InterstitialDismissed.Count() + InterstitialShown.Count() + InterstitialClicked.Count() +
               RewardedVideoLoaded.Count() + RewardedVideoFailed.Count() + RewardedVideoShown.Count() +
               RewardedVideoClicked.Count() + RewardedVideoPlayFailed.Count() + RewardedVideoRewardReceived.Count() +
               RewardedVideoClosed.Count() + RewardedAdResultCallback.Count();
    }

    Lines calls;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
};

// Each format has its own repeated letter, so a line recorded by Initialize shows at once if two
// lists were swapped.
inline AdSettings TestSettings() {
    AdSettings s;
    s.SdkKey = std::string(86, 'k');
    s.BannerAdUnits = {"bbbbbbbbbbbbbbbb"};
    s.InterstitialAdUnits = {"iiiiiiiiiiiiiiii"};  // not hex, but only the loader checks that
    s.RewardedVideoAdUnits = {"rrrrrrrrrrrrrrrr"};
    return s;
}

// A fresh asset root holding one Settings/Ads.json with the given text; gone with the object.
class TempAssetRoot {
public:
    // Two random draws in the name keep roots of parallel test runs apart. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before a loader
    // can open the file.
    explicit TempAssetRoot(const std::string& adsJson) {
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() / ("velmora-ads-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_root / "Settings");
        std::ofstream(_root / "Settings" / "Ads.json") << adsJson;
    }
    // The error_code overload reports a failed removal without throwing, which matters because an
    // exception leaving a destructor would end the test program.
    ~TempAssetRoot() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would name the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

// One unit per format, each id 16 lowercase hex digits and different from the others, unlike the
// ids of TestSettings.
inline const char* ValidAdsJson =
    R"({"SdkKey": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        "BannerAdUnits": ["0123456789abcdef"], "InterstitialAdUnits": ["fedcba9876543210"],
        "RewardedVideoAdUnits": ["00112233445566ff"]})";

}  // namespace Velmora::Game::AdTests
