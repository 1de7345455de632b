/*
 * Simulates an ad network as a small state machine driven by scheduler timers. Each format has a
 * Slot that goes from empty to loading to loaded; showing a full-screen ad empties its slot, and
 * Display then fills _playing until Close clears it. Both full-screen formats share _playing and
 * _showStarting, so one ad at a time can run. Initialize has to be called first, since loads and
 * shows are refused until its timer has set _initialized. Delayed work goes through Later, which
 * records each timer so that the destructor can cancel what is still due.
 */
#include "platform/sdk/stand_in_ad_sdk.h"

#include <algorithm>

namespace Velmora::Platform {

namespace {

const std::string NotInitialised = "SDK not initialised";
const std::string NoAdUnit = "no ad unit configured";
const std::string NoFill = "no fill";
const std::string NetworkName = "StandInNetwork";

}  // namespace

// Only the first configured unit is used. With none configured the result is an empty string,
// which Load takes as a refusal; it is static so that the returned reference stays valid.
const std::string& StandInAdSdk::Slot::Unit() const {
    static const std::string none;
    return units.empty() ? none : units.front();
}

StandInAdSdk::StandInAdSdk(RealTimeScheduler& scheduler, StandInAdSdkSettings settings)
    : _scheduler(scheduler), _settings(std::move(settings)), _random(_settings.seed) {}

StandInAdSdk::~StandInAdSdk() {
    // Scheduled actions capture this, so one that fired after destruction would use a dead object.
    for (const auto& [id, handle] : _timers) _scheduler.Cancel(handle);
}

RealTimeScheduler::Handle StandInAdSdk::Later(double seconds, std::function<void()> action) {
    // The action needs a key to find its own entry in _timers, and the scheduler's handle is not
    // known until Schedule has returned, hence a separate id.
    const uint64_t id = ++_nextTimer;
    const auto handle = _scheduler.Schedule(seconds, [this, id, action = std::move(action)] {
        // The entry goes before the action runs, so _timers lists just the calls still due even
        // while the action schedules new ones.
        std::erase_if(_timers, [id](const auto& t) { return t.first == id; });
        action();
    });
    _timers.emplace_back(id, handle);
    return handle;
}

void StandInAdSdk::CancelTimer(RealTimeScheduler::Handle handle) {
    // Zero stands for no timer in Slot::pending and Playing::timer, so callers can pass either
    // without checking.
    if (handle == 0) return;
    _scheduler.Cancel(handle);
    std::erase_if(_timers, [handle](const auto& t) { return t.second == handle; });
}

// ---- start-up -------------------------------------------------------------------------

void StandInAdSdk::Initialize(const std::string& appKey, const std::vector<std::string>& rewardedVideoAdUnits,
                              const std::vector<std::string>& bannerAdUnits,
                              const std::vector<std::string>& interstitialAdUnits, bool /*debugMode*/) {
    // A real SDK starts once per process; a second call changes nothing.
    if (_initializeCalled) return;
    // Set even when the start is then refused below: after a call with an empty key, a later call
    // with a good one is ignored too.
    _initializeCalled = true;
    _rewarded.units = rewardedVideoAdUnits;
    _banner.units = bannerAdUnits;
    _interstitial.units = interstitialAdUnits;
    if (!_settings.initializes || appKey.empty()) return;
    Later(_settings.initDelaySeconds, [this] {
        _initialized = true;
        Initialized.Invoke("initialized");
        // Comes after the Initialized handlers, and needs _initialized already true or Load would
        // refuse it.
        Load(_rewarded, AdFormat::RewardedVideo);
    });
}

// ---- loading --------------------------------------------------------------------------

bool StandInAdSdk::Fills(double rate) {
    // Rates at or beyond the ends are settled without a draw, so they do not advance the random
    // sequence. At 0.9, a draw of 0.42 fills and one of 0.95 does not.
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return _random.Value() < rate;
}

void StandInAdSdk::RaiseLoadFailed(AdFormat format, const std::string& unit, const std::string& error) {
    switch (format) {
        case AdFormat::Banner: BannerFailed.Invoke(unit, error); break;
        case AdFormat::Interstitial: InterstitialFailed.Invoke(unit, error); break;
        case AdFormat::RewardedVideo: RewardedVideoFailed.Invoke(unit, error); break;
    }
}

void StandInAdSdk::Loaded(Slot& slot, AdFormat format) {
    slot.loaded = true;
    switch (format) {
        case AdFormat::Banner: BannerLoaded.Invoke(slot.Unit()); break;
        case AdFormat::Interstitial: InterstitialLoaded.Invoke(slot.Unit()); break;
        case AdFormat::RewardedVideo: RewardedVideoLoaded.Invoke(slot.Unit()); break;
    }
}

// Settles a request in a fixed order: refused, joined to the load under way, answered from the
// cached ad, or started as a new load with its own latency and fill draw.
void StandInAdSdk::Load(Slot& slot, AdFormat format) {
    const std::string unit = slot.Unit();
    const std::string* refusal = !_initialized ? &NotInitialised : unit.empty() ? &NoAdUnit : nullptr;
    if (refusal) {
        Later(0, [this, format, unit, error = *refusal] { RaiseLoadFailed(format, unit, error); });
        return;
    }
    if (slot.loading) return;  // the answer to the request under way answers this one too
    if (slot.loaded) {
        // Already cached: say so again, so whoever asked hears back.
        Later(0, [this, &slot, format] {
            // Checked again because the ad may have been shown, or the banner destroyed, since the
            // request was made.
            if (slot.loaded) Loaded(slot, format);
        });
        return;
    }
    const double latency = format == AdFormat::Banner         ? _settings.bannerLoadSeconds
                           : format == AdFormat::Interstitial ? _settings.interstitialLoadSeconds
                                                              : _settings.rewardedLoadSeconds;
    const double rate = format == AdFormat::Banner         ? _settings.bannerFillRate
                        : format == AdFormat::Interstitial ? _settings.interstitialFillRate
                                                           : _settings.rewardedFillRate;
    // Drawn at request time, so the draws follow the order of the requests.
    const bool fills = Fills(rate);
    slot.loading = true;
    // Capturing the slot by reference works because slots are members and the destructor cancels
    // this timer. The loading state is cleared before any event, so a handler can ask for a new
    // load at once.
    slot.pending = Later(latency, [this, &slot, format, fills, unit] {
        slot.loading = false;
        slot.pending = 0;
        if (fills) {
            Loaded(slot, format);
            return;
        }
        RaiseLoadFailed(format, unit, NoFill);
        // With the default timings, a first load that starts at 1 s and fails at 3 s is retried at
        // 8 s and answered at 10 s.
        if (format == AdFormat::RewardedVideo)
            Later(_settings.rewardedRetrySeconds, [this] { Load(_rewarded, AdFormat::RewardedVideo); });
    });
}

void StandInAdSdk::LoadBanner() { Load(_banner, AdFormat::Banner); }
void StandInAdSdk::LoadInterstitial() { Load(_interstitial, AdFormat::Interstitial); }

bool StandInAdSdk::IsInterstitialReady() const { return _initialized && _interstitial.loaded && !_playing; }
bool StandInAdSdk::IsRewardedVideoAvailable() const { return _initialized && _rewarded.loaded && !_playing; }

// ---- banner ---------------------------------------------------------------------------

void StandInAdSdk::ShowBanner() { _bannerShown = true; }
void StandInAdSdk::HideBanner() { _bannerShown = false; }

void StandInAdSdk::DestroyBanner() {
    // Without this, a load still under way would mark the destroyed banner as loaded again.
    CancelTimer(_banner.pending);
    _banner.pending = 0;
    _banner.loading = false;
    _banner.loaded = false;
    _bannerShown = false;
}

void StandInAdSdk::ClickBanner() {
    if (!BannerVisible()) return;
    Later(0, [this, unit = _banner.Unit()] {
        BannerClicked.Invoke(unit);
        BannerExpanded.Invoke(unit);
        Later(_settings.bannerExpandedSeconds, [this, unit] { BannerCollapsed.Invoke(unit); });
    });
}

// ---- full-screen ads ------------------------------------------------------------------

void StandInAdSdk::ShowInterstitial() { ShowFullScreen(_interstitial, AdFormat::Interstitial); }
void StandInAdSdk::ShowRewardedVideo() { ShowFullScreen(_rewarded, AdFormat::RewardedVideo); }

void StandInAdSdk::FailNextShow(std::string reason) { _failNextShow = std::move(reason); }

void StandInAdSdk::ShowFullScreen(Slot& slot, AdFormat format) {
    const std::string unit = slot.Unit();
    // Tested first, so a show refused here leaves a reason set by FailNextShow waiting for the
    // next show.
    if (_playing || _showStarting) return FailShow(format, unit, "another ad is on screen");
    if (_failNextShow) {
        const std::string reason = std::move(*_failNextShow);
        _failNextShow.reset();
        return FailShow(format, unit, reason);
    }
    if (!_initialized) return FailShow(format, unit, NotInitialised);
    if (!slot.loaded) return FailShow(format, unit, "no ad ready");
    slot.loaded = false;  // an ad plays once
    // Bridges the gap until Display sets _playing; without it a second show requested in between
    // would also be accepted.
    _showStarting = true;
    Later(0, [this, format, unit] { Display(format, unit); });
}

void StandInAdSdk::FailShow(AdFormat format, const std::string& unit, const std::string& reason) {
    Later(0, [this, format, unit, reason] {
        // A rewarded failure raises two events, the play failure and then the Failed result, while
        // an interstitial raises one.
        if (format == AdFormat::Interstitial) {
            // The SDK has one failure event for interstitials, for loads and shows alike.
            InterstitialFailed.Invoke(unit, reason);
            return;
        }
        RewardedVideoPlayFailed.Invoke(unit, reason);
        RewardedAdResultCallback.Invoke(RewardedAdResult::Failed);
    });
}

void StandInAdSdk::Display(AdFormat format, std::string unit) {
    _showStarting = false;
    Playing playing;
    playing.format = format;
    playing.unit = std::move(unit);
    playing.start = _scheduler.Now();
    playing.duration = format == AdFormat::Interstitial ? _settings.interstitialSeconds : _settings.rewardedSeconds;
    playing.timer = Later(playing.duration, [this] { PlayedToEnd(); });
    // Stored before the shown event, so a handler that calls Screen() already sees this ad.
    _playing = std::move(playing);
    const std::string shownUnit = _playing->unit;
    if (format == AdFormat::Interstitial)
        InterstitialShown.Invoke(shownUnit);
    else
        RewardedVideoShown.Invoke(shownUnit);
}

void StandInAdSdk::PlayedToEnd() {
    if (!_playing) return;
    // This timer has just fired, so the handle is cleared and Close has nothing left to cancel.
    _playing->timer = 0;
    if (_playing->format == AdFormat::RewardedVideo) {
        // Kept on the playing ad because Close reads it later to pick the result. If the ad does
        // not close by itself, it stays on screen with the reward already earned.
        _playing->rewardEarned = true;
        const std::string unit = _playing->unit;
        const AdReward reward{_settings.rewardLabel, _settings.rewardAmount};
        const AdInfo info{unit, AdFormat::RewardedVideo, NetworkName, 0.0};
        RewardedVideoRewardReceived.Invoke(unit, reward, info);
    }
    if (_playing && _settings.closesByItself) Close();
}

void StandInAdSdk::CloseAd() {
    if (!_playing) return;
    Later(0, [this] {
        // The ad may have ended and closed between the tap and this call.
        if (_playing) Close();
    });
}

void StandInAdSdk::Close() {
    // Off the screen before anyone hears of it: a handler may show the next ad.
    Playing closed = std::move(*_playing);
    _playing.reset();
    // Stops the end-of-play timer of an ad closed early, which could otherwise fire during a later
    // ad and end that one too soon.
    CancelTimer(closed.timer);
    if (closed.format == AdFormat::Interstitial) {
        InterstitialDismissed.Invoke(closed.unit);
        return;
    }
    RewardedVideoClosed.Invoke(closed.unit);
    // A 5-second video closed at 3 seconds has no reward earned and gives Skipped; once
    // PlayedToEnd has run, it gives Finished.
    RewardedAdResultCallback.Invoke(closed.rewardEarned ? RewardedAdResult::Finished : RewardedAdResult::Skipped);
    Load(_rewarded, AdFormat::RewardedVideo);
}

void StandInAdSdk::ClickAd() {
    if (!_playing) return;
    Later(0, [this] {
        if (!_playing) return;
        const std::string unit = _playing->unit;
        if (_playing->format == AdFormat::Interstitial)
            InterstitialClicked.Invoke(unit);
        else
            RewardedVideoClicked.Invoke(unit);
    });
}

StandInAdScreen StandInAdSdk::Screen() const {
    StandInAdScreen screen;
    if (!_playing) return screen;
    screen.OnScreen = true;
    screen.Format = _playing->format;
    screen.AdUnitId = _playing->unit;
    screen.Duration = _playing->duration;
    // For an ad started at 10 with duration 5, this gives 3 at time 12. It is held at 0 from 15
    // on, while the ad waits to be closed.
    screen.SecondsLeft = std::max(0.0, _playing->start + _playing->duration - _scheduler.Now());
    screen.RewardEarned = _playing->rewardEarned;
    return screen;
}

}  // namespace Velmora::Platform
