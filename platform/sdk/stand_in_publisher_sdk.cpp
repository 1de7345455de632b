/*
 * Simulates the publisher SDK's boot and records its analytics as JSON records. Launch() creates
 * the core object and schedules the start scene; when that timer fires, PassStartScene() opens the
 * gate that the reports check, then tells the game's handler. Reports made before that throw
 * std::logic_error instead of being written. A timer still outstanding is cancelled on
 * destruction, because its callback holds a bare pointer to this object.
 */
#include "platform/sdk/stand_in_publisher_sdk.h"

#include "platform/sdk/publisher_sdk_core.h"

#include <stdexcept>
#include <string>

namespace Velmora::Platform {

// The scene system, scheduler and clock are kept by reference and must outlive this object. A
// delay of zero is accepted.
StandInPublisherSdk::StandInPublisherSdk(Settings settings, SceneSystem& scenes, RealTimeScheduler& scheduler,
                                         const Clock& clock, const std::filesystem::path& dataDir)
    : _settings(settings), _scenes(scenes), _scheduler(scheduler), _clock(clock), _log(dataDir / LogFileName) {
    if (_settings.startSceneSeconds < 0)
        throw std::invalid_argument("Publisher SDK stand-in: startSceneSeconds must not be negative, got " +
                                    std::to_string(_settings.startSceneSeconds));
}

StandInPublisherSdk::~StandInPublisherSdk() {
    if (_pending != 0) _scheduler.Cancel(_pending);
}

void StandInPublisherSdk::Launch() {
    if (_launched) throw std::logic_error("Publisher SDK stand-in: Launch() called twice");
    _launched = true;
    GameObject& core = GameObject::Create(_scenes.ActiveScene(), CoreObjectName);
    core.AddComponent<PublisherSdkCore>();
    _scenes.KeepAlive(core);
    if (_settings.passesStartScene) _pending = _scheduler.Schedule(_settings.startSceneSeconds, [this] { PassStartScene(); });
}

void StandInPublisherSdk::PassStartScene() {
    // Cleared first because 0 means no timer is outstanding, which keeps the destructor from
    // cancelling a handle that has already fired.
    _pending = 0;
    _scenePassed = true;
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()}, {"event", "start_scene_passed"}, {"kind", "sdk"}});
    // The flag and the log line come first, so the handler may report at once and its records
    // follow start_scene_passed. A handler installed later is not called; its owner has to ask
    // HasPassedStartScene().
    if (_onScenePassed) _onScenePassed();
}

void StandInPublisherSdk::RequirePassed(std::string_view call) const {
    if (!_scenePassed)
        throw std::logic_error("Publisher SDK stand-in: " + std::string(call) + " before the start scene has passed");
}

void StandInPublisherSdk::ReportLevel(const char* event, int32_t level) {
    RequirePassed(event);
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()}, {"event", event}, {"kind", "level"}, {"level", level}});
}

void StandInPublisherSdk::ReportLevelStarted(int32_t level) { ReportLevel("level_started", level); }
void StandInPublisherSdk::ReportLevelCompleted(int32_t level) { ReportLevel("level_completed", level); }
void StandInPublisherSdk::ReportLevelFailed(int32_t level) { ReportLevel("level_failed", level); }

void StandInPublisherSdk::ReportCustomEvent(std::string_view eventName, int32_t level,
                                            const PublisherSdkEventParameters* parameters) {
    RequirePassed("custom event '" + std::string(eventName) + "'");
    if (eventName.empty()) throw std::invalid_argument("Publisher SDK stand-in: custom event with an empty name");
    nlohmann::json record = {
        {"time", _clock.UnscaledTimeAsDouble()}, {"event", eventName}, {"kind", "custom"}, {"level", level}};
    if (parameters) {
        // Built as explicit objects, since a default-constructed json is null: an empty map is
        // logged as {}, while a null `parameters` leaves the fields out.
        nlohmann::json strings = nlohmann::json::object();
        for (const auto& [key, value] : parameters->StringValues) strings[key] = value;
        nlohmann::json ints = nlohmann::json::object();
        // The log sorts keys; the order the game gave is kept beside them.
        nlohmann::json intOrder = nlohmann::json::array();
        for (const auto& [key, value] : parameters->IntValues) {
            ints[key] = value;
            intOrder.push_back(key);
        }
        record["strings"] = std::move(strings);
        record["ints"] = std::move(ints);
        record["intOrder"] = std::move(intOrder);
    }
    _log.Append(record);
}

}  // namespace Velmora::Platform
