/*
 * Reads and writes the world rotation as a two-member JSON object and holds the built-in rotation.
 */
#include "game/config/world_order_json_model.h"

#include "game/config/json_text.h"

namespace Velmora::Game {

const WorldOrderJSONModel& WorldOrderJSONModel::Default() {
    // Built once, on the first call, and shared by reference afterwards. By default four levels
    // share a world and world 1 is the only one in turn.
    static const WorldOrderJSONModel model = [] {
        WorldOrderJSONModel m;
        m.SetLevelsPerWorld(4);
        m.SetRecurring({1});
        return m;
    }();
    return model;
}

std::string WorldOrderJSONModel::ToJson() const {
    JsonText::Json json = JsonText::Json::object();
    json["LevelsPerWorld"] = _levelsPerWorld;
    json["Recurring"] = _recurring;
    return JsonText::Dump(json);
}

WorldOrderJSONModel WorldOrderJSONModel::FromJson(std::string_view text) {
    const JsonText::Json json = JsonText::ParseObject(text);
    WorldOrderJSONModel m;
    JsonText::ReadMember(json, "LevelsPerWorld", m._levelsPerWorld);
    JsonText::ReadMember(json, "Recurring", m._recurring);
    return m;
}

}  // namespace Velmora::Game
