/*
 * Converts parsed JSON values into the numbers, colours and curves that designer fields hold. Each
 * reader checks the kind and shape of its input before converting it and reports a mismatch
 * through the context's Fail, which throws, so the code after a check can rely on it. Describe
 * supplies the "got ..." half of the messages. Integer lists and curves also push the position of
 * the current element on the context, so a nested failure names it.
 */
#include "platform/assets/field_codec.h"

#include <cstdio>

namespace Velmora::Platform::FieldCodec {

// Floats show their value and arrays their length, so [1, 2] given for a three-part vector reads
// "an array of 2". Integers fall through to the library's type name, "number".
std::string Describe(const Json& j) {
    if (j.is_number_float()) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "number %g", j.get<double>());
        return buf;
    }
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    if (j.is_string()) return "string";
    return j.type_name();
}

int64_t ReadInteger(const Json& j, FieldReadContext& ctx, int64_t min, int64_t max) {
    int64_t v = 0;
    // The library stores a parsed non-negative integer as unsigned and answers true to
    // is_number_integer for it as well, so this test has to come first. 9223372036854775808 is
    // refused here because the cast would turn it negative.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) ctx.Fail("integer " + j.dump() + " is out of range");
        v = static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<int64_t>();
    } else if (j.is_number_float()) {
        // Tools sometimes write whole numbers as 12.0; anything with a fraction is a mistake.
        const double d = j.get<double>();
        // 12.0 gives 12, while 12.5 fails because its floor is 12. The bound lies just below 2^63,
        // so the cast cannot overflow.
        if (std::floor(d) != d || !(std::fabs(d) < 9.2e18)) ctx.Fail("expected an integer, got " + Describe(j));
        v = static_cast<int64_t>(d);
    } else {
        ctx.Fail("expected an integer, got " + Describe(j));
    }
    if (v < min || v > max)
        ctx.Fail("integer " + std::to_string(v) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    return v;
}

double ReadNumber(const Json& j, FieldReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
    return j.get<double>();
}

void ReadNumbers(const Json& j, FieldReadContext& ctx, float* out, int count, const char* shape) {
    // The length must match exactly, and out needs room for count floats. Entries are written as
    // they are read, so a failure at index 2 leaves the first two changed.
    if (!j.is_array() || j.size() != static_cast<size_t>(count)) ctx.Fail(std::string("expected ") + shape + ", got " + Describe(j));
    for (int i = 0; i < count; ++i) {
        const Json& e = j[static_cast<size_t>(i)];
        if (!FitsFloat(e)) ctx.Fail(std::string("expected ") + shape + ", got " + Describe(e) + " at " + std::to_string(i));
        out[i] = e.get<float>();
    }
}

void ReadIntegers(const Json& j, FieldReadContext& ctx, int* out, int count, const char* shape) {
    if (!j.is_array() || j.size() != static_cast<size_t>(count)) ctx.Fail(std::string("expected ") + shape + ", got " + Describe(j));
    for (int i = 0; i < count; ++i) {
        // ReadInteger builds its own message without knowing the index, so the context has to
        // carry it.
        ctx.PushElement("[" + std::to_string(i) + "]");
        out[i] = static_cast<int>(ReadInteger(j[static_cast<size_t>(i)], ctx, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        ctx.PopElement();
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color ReadColor(const Json& j, FieldReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // With 7 or 9 characters the digits after '#' form whole pairs, which keeps s[i + 1] below
        // inside the string.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        if (s[0] != '#') ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]);
            const int lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) ctx.Fail("colour \"" + s + "\" has a character that is not hexadecimal");
            // "#FF8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0. Without a fourth
            // pair, alpha keeps its initial 1.
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + Describe(j));
    // Array channels are taken as written, neither divided by 255 nor clamped, so [2, 0, 0] keeps
    // a red of 2.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!FitsFloat(j[i])) ctx.Fail("expected colour channels as numbers, got " + Describe(j[i]) + " at " + std::to_string(i));
        c[i] = j[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

AnimationCurve ReadCurve(const Json& j, FieldReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}, got " + Describe(j));
    for (const auto& [key, value] : j.items())
        if (key != "keys") ctx.Fail("unknown curve key '" + key + "'; a curve has only \"keys\"");
    // The key must be known to exist before the lookup below, since operator[] on a const JSON
    // object does not handle a missing one. An empty list passes and gives a curve without keys.
    if (!j.contains("keys") || !j["keys"].is_array()) ctx.Fail("a curve needs a \"keys\" list");
    const Json& keys = j["keys"];
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys.size(); ++i) {
        ctx.PushElement("key " + std::to_string(i));
        const Json& k = keys[i];
        if (!k.is_array() || k.size() < 2 || k.size() > 4)
            ctx.Fail("expected [time, value, inTangent, outTangent] (tangents optional), got " + Describe(k));
        float v[4] = {0, 0, 0, 0};
        for (size_t n = 0; n < k.size(); ++n) {
            if (!FitsFloat(k[n])) ctx.Fail("expected numbers, got " + Describe(k[n]) + " at " + std::to_string(n));
            v[n] = k[n].get<float>();
        }
        // Compares with every earlier key, not just the previous one, because the list need not be
        // sorted. Times are compared as floats, so 0.1 and 0.10000000001 count as the same time.
        for (const Keyframe& f : frames)
            if (f.time == v[0]) ctx.Fail("two keys at time " + k[0].dump());
        frames.push_back({v[0], v[1], v[2], v[3]});
        ctx.PopElement();
    }
    return AnimationCurve(std::move(frames));
}

}  // namespace Velmora::Platform::FieldCodec
