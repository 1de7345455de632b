/*
 * Reads the designer record into four tables, then installs the application's services and binds
 * those tables into the container. Load checks each entry as it goes and throws at the first bad
 * one, so a caller never receives a half-read installer. InstallBindings runs its steps in a fixed
 * order that matters, since some installers resolve services while they run. The bindings made
 * last point into this object, which ties its lifetime to the container's.
 */
#include "game/flow/project_installer.h"

#include "game/ads/ad_manager_installer.h"
#include "game/audio/audio_manager_installer.h"
#include "game/config/remote_config_manager_installer.h"
#include "game/debug/debug_manager_installer.h"
#include "game/flow/config_manager.h"
#include "game/flow/native_manager_installer.h"
#include "game/flow/scene_manager.h"
#include "game/flow/thread_manager.h"
#include "game/profile/ipreferences_manager.h"
#include "game/profile/preferences_manager_installer.h"
#include "game/telemetry/adjust_service_installer.h"
#include "game/telemetry/analytics_manager_installer.h"
#include "game/telemetry/facebook_service_installer.h"
#include "game/telemetry/firebase_service_installer.h"
#include "game/telemetry/log_manager_installer.h"
#include "game/telemetry/quillon_service_installer.h"
#include "game/ui/vibration_manager_installer.h"
#include "platform/assets/asset_error.h"

#include <cstdint>

namespace Velmora::Game {

namespace {

// Being noreturn, it lets the callers read a value straight after a failed check without an else
// branch.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw Platform::AssetError(std::string(ProjectInstaller::AssetPath) + ": field '" + field + "': " + what);
}

// Checks existence at load time, so a mistyped path is reported with its field, such as
// _emojiPrefabs[2][0], instead of at first use.
Platform::AssetRef ReadAssetRef(Platform::AssetDatabase& assets, const nlohmann::json& v, const std::string& field) {
    if (!v.is_string()) Fail(field, "expected an asset path");
    const std::string path = v.get<std::string>();
    if (!assets.Exists(path)) Fail(field, "asset '" + path + "' not found");
    return Platform::AssetRef(path);
}

// A whole number an int holds; a larger one would be cut to some other id.
bool IsInt32(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // Non-negative numbers parsed from text are stored as unsigned and must be compared that way:
    // converting a value above the int64 range to signed first could turn it negative. 2147483647
    // passes here and 2147483648 does not.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    const auto i = v.get<int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
}

}  // namespace

ProjectInstaller ProjectInstaller::Load(Platform::AssetDatabase& assets) {
    const nlohmann::json& record = assets.LoadJson(AssetPath);
    ProjectInstaller installer;
    // Calling find on a non-object json value simply yields end(), so without this check a record
    // of the wrong shape would pass as one with every table empty.
    if (!record.is_object()) Fail(".", "expected an object");
    // A missing key leaves the list empty, but a key that is present must hold a list; null is
    // refused here.
    if (auto it = record.find("_tokenPrefabs"); it != record.end()) {
        if (!it->is_array()) Fail("_tokenPrefabs", "expected a list of asset paths");
        for (size_t i = 0; i < it->size(); ++i)
            installer._tokenPrefabs.push_back(ReadAssetRef(assets, (*it)[i], "_tokenPrefabs[" + std::to_string(i) + "]"));
    }
    // Unlike the lists, this single reference may also be null, which leaves it default
    // constructed just as a missing key does.
    if (auto it = record.find("_tokenGroupPrefab"); it != record.end() && !it->is_null())
        installer._tokenGroupPrefab = ReadAssetRef(assets, *it, "_tokenGroupPrefab");
    if (auto it = record.find("_emojiPrefabs"); it != record.end()) {
        if (!it->is_array()) Fail("_emojiPrefabs", "expected a list of [mood, [asset paths]] pairs");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string field = "_emojiPrefabs[" + std::to_string(i) + "]";
            const auto& pair = (*it)[i];
            // The tests run left to right, so the elements are read only once the array is known
            // to hold two; indexing a const json array past its end is undefined.
            if (!pair.is_array() || pair.size() != 2 || !IsInt32(pair[0]) || !pair[1].is_array())
                Fail(field, "expected [mood number, [asset paths]]");
            const int mood = pair[0].get<int>();
            // The range is checked before the cast below, so an out-of-range number never becomes
            // a ChallengeResultType.
            if (mood < 0 || mood > 3) Fail(field, "mood " + std::to_string(mood) + " is not 0..3");
            // The templates are gathered in a local list first and moved into the table once all
            // their paths are verified. An empty inner list is accepted and adds a mood without
            // templates.
            std::vector<Platform::AssetRef> templates;
            for (size_t j = 0; j < pair[1].size(); ++j)
                templates.push_back(ReadAssetRef(assets, pair[1][j], field + "[" + std::to_string(j) + "]"));
            installer._emojiPrefabs.Add(static_cast<ChallengeResultType>(mood), std::move(templates));
        }
    }
    if (auto it = record.find("_challengeOfferPathsById"); it != record.end()) {
        if (!it->is_array()) Fail("_challengeOfferPathsById", "expected a list of [id, asset path] pairs");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string field = "_challengeOfferPathsById[" + std::to_string(i) + "]";
            const auto& pair = (*it)[i];
            if (!pair.is_array() || pair.size() != 2 || !IsInt32(pair[0]))
                Fail(field, "expected [offer id, asset path]");
            // Goes through ReadAssetRef for its existence check, then keeps just the path string,
            // since this table maps ids to paths.
            installer._challengeOfferPathsById.Add(pair[0].get<int>(), ReadAssetRef(assets, pair[1], field).Path());
        }
    }
    return installer;
}

void ProjectInstaller::InstallBindings(Platform::Container& container) {
    // The name is recorded after the installer returns, so if one throws, the list ends with the
    // last step that succeeded.
    auto step = [this](const char* name, auto&& install) {
        install();
        _installedSteps.emplace_back(name);
    };
    // Has to precede the steps that use the bus: SceneManagerInstaller, for one, resolves it
    // during installation to declare its signals.
    step("SignalBusInstaller", [&] { container.InstallSignalBus(); });
    step("FacebookServiceInstaller", [&] { FacebookServiceInstaller::InstallBindings(container); });
    step("QuillonServiceInstaller", [&] { QuillonServiceInstaller::InstallBindings(container); });
    step("AdjustServiceInstaller", [&] { AdjustServiceInstaller::InstallBindings(container); });
    step("FirebaseServiceInstaller", [&] { FirebaseServiceInstaller::InstallBindings(container); });
    step("ConfigManagerInstaller", [&] { ConfigManagerInstaller::InstallBindings(container); });
    step("SceneManagerInstaller", [&] { SceneManagerInstaller::InstallBindings(container); });
    step("ThreadManagerInstaller", [&] { ThreadManagerInstaller::InstallBindings(container); });
    step("PreferencesManagerInstaller", [&] { PreferencesManagerInstaller::InstallBindings(container); });
    step("VibrationManagerInstaller", [&] { VibrationManagerInstaller::InstallBindings<IPreferencesManager>(container); });
    step("DebugManagerInstaller", [&] { DebugManagerInstaller::InstallBindings(container); });
    step("LogManagerInstaller", [&] { LogManagerInstaller::InstallBindings(container); });
    step("AnalyticsManagerInstaller", [&] { AnalyticsManagerInstaller::InstallBindings(container); });
    step("NativeManagerInstaller", [&] { NativeManagerInstaller::InstallBindings(container); });
    // Binding and start-up hook count as one step, and the bindings must come first. The name is
    // recorded only when both calls have returned.
    step("AdManagerInstaller", [&] {
        AdManagerInstaller::InstallBindings(container);
        AdManagerInstaller::StartWhenPublisherReady(container);
    });
    step("RemoteConfigManagerInstaller", [&] { RemoteConfigManagerInstaller::InstallBindings(container); });
    step("AudioManagerInstaller", [&] { AudioManagerInstaller::InstallBindings(container); });
    // The container is handed addresses of this object's members, so the installer must stay alive
    // and must not be moved while those bindings are in use. Call InstallBindings on the object in
    // its final place, not on a temporary returned by Load. The identifiers matter most for the
    // token group, whose bound type is a plain AssetRef.
    step("ProjectInstaller", [&] {
        container.Bind<TokenPrefabs>().FromInstance(&_tokenPrefabs).WithId("TokenPrefabs");
        container.Bind<Platform::AssetRef>().FromInstance(&_tokenGroupPrefab).WithId("TokenGroupPrefab");
        container.Bind<EmojiPrefabs>().FromInstance(&_emojiPrefabs).WithId("EmojiPrefabs");
        container.Bind<ChallengeOfferPaths>().FromInstance(&_challengeOfferPathsById).WithId("ChallengeOfferPathsById");
    });
}

}  // namespace Velmora::Game
