#pragma once
// Reads a designer-made record (a level, a world, a challenge offer): one JSON object of
// designer fields. Every fault is an AssetError naming the asset path and the field, and
// a field the record does not know is a fault too, so a misspelt name cannot pass as
// "left empty".
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/field_codec.h"
#include "platform/assets/field_read_context.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>
#include <type_traits>

namespace Velmora::Game {

class AssetRecordReader {
public:
    // Loads the asset; `recordName` ("Level") names the kind of record in messages.
    AssetRecordReader(Platform::AssetDatabase& assets, std::string_view path, std::string recordName);

    // A field the record cannot do without. An asset reference must also name an
    // existing asset.
    template <typename T>
    void Required(const std::string& field, T& out) {
        const nlohmann::json* value = Find(field);
        if (!value) Fail(field, "is missing from the " + _recordName + " record");
        Read(field, *value, out);
        if constexpr (std::is_same_v<T, Platform::AssetRef>)
            if (out.Empty()) Fail(field, "is empty; expected an asset path");
    }

    // A field that keeps its initial value when absent.
    template <typename T>
    void Optional(const std::string& field, T& out) {
        if (const nlohmann::json* value = Find(field)) Read(field, *value, out);
    }

    // Fails on the first field that was never asked for.
    void Finish() const;

    const std::string& Path() const { return _path; }
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;

private:
    const nlohmann::json* Find(const std::string& field);

    template <typename T>
    void Read(const std::string& field, const nlohmann::json& value, T& out) {
        Platform::FieldReadContext ctx(Where(field), nullptr, nullptr, &_assets);
        Platform::FieldCodec::Read(out, value, ctx);
    }
    std::string Where(const std::string& field) const;

    Platform::AssetDatabase& _assets;
    std::string _path;
    std::string _recordName;
    const nlohmann::json* _json;  // cached by the asset database, which outlives the reader
    std::set<std::string, std::less<>> _known;
};

}  // namespace Velmora::Game
