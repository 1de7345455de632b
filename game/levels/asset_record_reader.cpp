/*
 * Loads one JSON object and hands its fields out by name, remembering each name asked for. Callers
 * read their fields through Required and Optional first and call Finish last, because it compares
 * the object's keys with the names remembered so far.
 */
#include "game/levels/asset_record_reader.h"

namespace Velmora::Game {

AssetRecordReader::AssetRecordReader(Platform::AssetDatabase& assets, std::string_view path, std::string recordName)
    : _assets(assets), _path(assets.Normalize(path)), _recordName(std::move(recordName)), _json(&assets.LoadJson(_path)) {
    if (!_json->is_object())
        throw Platform::AssetError(_path + ": a " + _recordName + " record is a JSON object of fields, got " +
                                   Platform::FieldCodec::Describe(*_json));
}

const nlohmann::json* AssetRecordReader::Find(const std::string& field) {
    // Remembered before the lookup, so an optional field that is absent still counts as known and
    // appears in the list Finish builds.
    _known.insert(field);
    auto it = _json->find(field);
    return it == _json->end() ? nullptr : &*it;
}

void AssetRecordReader::Finish() const {
    for (auto it = _json->begin(); it != _json->end(); ++it)
        if (!_known.contains(it.key())) {
            std::string known;
            for (const std::string& name : _known) known += (known.empty() ? "" : ", ") + name;
            Fail(it.key(), "is not a field of a " + _recordName + " record (its fields: " + known + ")");
        }
}

void AssetRecordReader::Fail(const std::string& field, const std::string& what) const {
    throw Platform::AssetError(Where(field) + ": " + what);
}

std::string AssetRecordReader::Where(const std::string& field) const { return _path + ": field '" + field + "'"; }

}  // namespace Velmora::Game
