/*
 * Keeps the two level lists as JSON arrays of ids and supplies defaults in which both lists are
 * the same.
 */
#include "game/config/level_order_json_model.h"

#include "game/config/json_text.h"

namespace Velmora::Game {

const LevelOrderJSONModel& LevelOrderJSONModel::Default() {
    static const LevelOrderJSONModel model = [] {
        std::vector<int32_t> levels;
        // The bound is inclusive, giving ids 1 to 19.
        for (int32_t id = 1; id <= 19; ++id) levels.push_back(id);
        LevelOrderJSONModel m;
        m.SetNormal(levels);
        m.SetRecurring(levels);
        return m;
    }();
    return model;
}

std::string LevelOrderJSONModel::ToJson() const {
    JsonText::Json json = JsonText::Json::object();
    json["Normal"] = _normal;
    json["Recurring"] = _recurring;
    return JsonText::Dump(json);
}

LevelOrderJSONModel LevelOrderJSONModel::FromJson(std::string_view text) {
    const JsonText::Json json = JsonText::ParseObject(text);
    // A list missing from the text comes out empty, not as 1 to 19, and an empty array is accepted
    // as well, so whoever reads the lists has to allow for no levels at all.
    LevelOrderJSONModel m;
    JsonText::ReadMember(json, "Normal", m._normal);
    JsonText::ReadMember(json, "Recurring", m._recurring);
    return m;
}

}  // namespace Velmora::Game
