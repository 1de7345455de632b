/*
 * Plays out the social SDK's start-up on the real-time scheduler and logs app events once it is
 * up. Each Init() call queues its own timer, whose callback updates the state that LogAppEvent()
 * checks. Handles of unfired timers stay in _pending so that the destructor can cancel callbacks
 * that capture this object.
 */
#include "platform/sdk/stand_in_social_sdk.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

StandInSocialSdk::StandInSocialSdk(Settings settings, RealTimeScheduler& scheduler, const Clock& clock,
                                   const std::filesystem::path& dataDir)
    : _settings(settings), _scheduler(scheduler), _clock(clock), _log(dataDir / LogFileName) {
    if (_settings.initSeconds < 0)
        throw std::invalid_argument("Social SDK stand-in: initSeconds must not be negative, got " +
                                    std::to_string(_settings.initSeconds));
    _initialized = _settings.outcome == InitOutcome::AlreadyInitialized;
}

StandInSocialSdk::~StandInSocialSdk() {
    for (RealTimeScheduler::Handle h : _pending) _scheduler.Cancel(h);
}

void StandInSocialSdk::Init(std::function<void()> onInitComplete) {
    // The real SDK answers through its own loop even when there is nothing left to do.
    const double delay = _initialized ? 0.0 : _settings.initSeconds;
    // The handle is known only after the callback has been built, so the callback shares a slot
    // that is filled in afterwards.
    auto handle = std::make_shared<RealTimeScheduler::Handle>(0);
    *handle = _scheduler.Schedule(delay, [this, handle, done = std::move(onInitComplete)] {
        std::erase(_pending, *handle);
        if (_settings.outcome != InitOutcome::Fails) _initialized = true;
        // Runs after a failed start as well; the caller tells the difference through
        // IsInitialized(), which is already up to date here.
        if (done) done();
    });
    _pending.push_back(*handle);
}

void StandInSocialSdk::LogAppEvent(std::string_view eventName, std::optional<double> valueToSum) {
    if (!_initialized)
        throw std::logic_error("Social SDK stand-in: app event '" + std::string(eventName) +
                               "' logged before the SDK is initialised");
    if (eventName.empty()) throw std::invalid_argument("Social SDK stand-in: app event with an empty name");
    nlohmann::json record = {{"time", _clock.UnscaledTimeAsDouble()}, {"event", eventName}};
    if (valueToSum) record["valueToSum"] = *valueToSum;
    _log.Append(record);
}

}  // namespace Velmora::Platform
