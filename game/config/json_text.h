#pragma once
// Reading and writing the game's stored JSON texts: the profile and the remote values.
// Member order is kept as written (ordered objects), floats are written in their shortest
// round-trip form with a fractional part ("0.0", "0.3", "1.0"), and the readers say
// precisely why a value does not fit so that the callers can name the member.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Velmora::Game {

class JsonText {
public:
    using Json = nlohmann::ordered_json;

    JsonText() = delete;

    // A float as the JSON number whose compact text is the float's shortest round-trip text:
    // 0.3f is written 0.3, not 0.30000001192092896.
    static Json Float(float value);
    static std::string Dump(const Json& json) { return json.dump(); }

    // Parses a whole text; nullopt and `problem` filled when it is not JSON.
    static std::optional<Json> Parse(std::string_view text, std::string& problem);

    // Each reader returns false when the value is not of the asked kind and fills `problem`
    // with what it is instead ("a string", "1.5, not a whole number", ...).
    static bool ToBool(const Json& json, bool& out, std::string& problem);
    static bool ToInt32(const Json& json, int32_t& out, std::string& problem);
    static bool ToInt64(const Json& json, int64_t& out, std::string& problem);
    static bool ToFloat(const Json& json, float& out, std::string& problem);
    static bool ToString(const Json& json, std::string& out, std::string& problem);
    static bool ToInt32List(const Json& json, std::vector<int32_t>& out, std::string& problem);
    static bool ToInt64List(const Json& json, std::vector<int64_t>& out, std::string& problem);

    // For the remote models: the whole text must be one JSON object, else
    // std::invalid_argument saying what it is ("not valid JSON: ...", "null, not an object").
    static Json ParseObject(std::string_view text);
    // Reads `member` of `object` into `out` when present (absent leaves `out` alone); a value
    // of the wrong kind throws std::invalid_argument naming the member.
    static void ReadMember(const Json& object, const char* member, int32_t& out);
    static void ReadMember(const Json& object, const char* member, float& out);
    static void ReadMember(const Json& object, const char* member, std::vector<int32_t>& out);

    // "a string", "an array", "null", ... for messages.
    static std::string KindOf(const Json& json);
};

}  // namespace Velmora::Game
