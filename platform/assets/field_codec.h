/*
 * Maps a C++ field type to the code that reads it from JSON, with the choice made at compile time.
 * Read<T> tests T against a chain of type checks and either converts the value itself or hands it
 * to one of the non-template readers. Vectors and dictionaries call Read again for their elements,
 * so containers nest to any depth their types allow. The traits and concepts above Read recognise
 * vectors, references and dictionaries. One FieldReadContext passes through all the calls,
 * collecting the element path for messages and resolving objects and assets.
 */
#pragma once
// How each kind of designer field is read from JSON. Index:
//   scalars      float, double, integers (checked range), bool, std::string (enums: Fields::Enum)
//   math         Vector2/3/4, Vector2Int/3Int ([x, y, ...]), Quaternion (Euler degrees [x, y, z]),
//                Color ([r, g, b], [r, g, b, a], "#RRGGBB", "#RRGGBBAA"), AnimationCurve
//   references   Ref<GameObject | Transform | component> by slash path from the template root,
//                AssetRef by asset path
//   containers   std::vector<X>; dictionaries (std::map, or any type with Add(key, value)) as
//                [[key, value], ...] or [{"key": k, "value": v}, ...]
// Every mismatch fails through the context, so the message names asset, object, component
// and field.
#include "platform/assets/asset_ref.h"
#include "platform/assets/field_read_context.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace Velmora::Platform {

namespace FieldCodec {

using Json = nlohmann::json;

// "string", "number 1.5", "an array of 2", ... for "got ..." in messages.
std::string Describe(const Json& j);
// A JSON number that a float holds without turning infinite (1e39 does not).
inline bool FitsFloat(const Json& j) {
    // The kind is tested first because get<double> on a non-number throws the library's own error,
    // which would not name the field.
    return j.is_number() && std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
// Both bounds are inclusive, and a whole number written as 12.0 is accepted.
int64_t ReadInteger(const Json& j, FieldReadContext& ctx, int64_t min, int64_t max);
// Checks only that the value is a number; the caller must test whether it fits the target type.
double ReadNumber(const Json& j, FieldReadContext& ctx);
Color ReadColor(const Json& j, FieldReadContext& ctx);
AnimationCurve ReadCurve(const Json& j, FieldReadContext& ctx);
// Numbers of a fixed-size array ([x, y, z]); integers only when asked.
void ReadNumbers(const Json& j, FieldReadContext& ctx, float* out, int count, const char* shape);
// out must have room for count ints, and each entry must fit the range of int.
void ReadIntegers(const Json& j, FieldReadContext& ctx, int* out, int count, const char* shape);

// Matches a vector with whatever allocator it uses.
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsRef : std::false_type {};
// Target exists only in this specialisation, so test value before naming it.
template <typename T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// Key and value types of a dictionary that is filled with Add(key, value).
template <typename F> struct AddSignature {};
// Takes the types from the signature of Add and strips references and const, since the reader
// needs plain objects to fill: Add(const std::string&, int) gives std::string and int.
template <typename C, typename R, typename K, typename V> struct AddSignature<R (C::*)(K, V)> {
    using Key = std::remove_cvref_t<K>;
    using Value = std::remove_cvref_t<V>;
};
// noexcept is part of a function's type, so a noexcept Add would not match the specialisation
// above.
template <typename C, typename R, typename K, typename V> struct AddSignature<R (C::*)(K, V) noexcept>
    : AddSignature<R (C::*)(K, V)> {};

// Left empty so that for other types the concepts below turn out false instead of stopping the
// build.
template <typename D> struct DictionaryTypes {};
template <typename D>
    requires requires { typename D::key_type; typename D::mapped_type; }
struct DictionaryTypes<D> {
    using Key = typename D::key_type;
    using Value = typename D::mapped_type;
};
// Excluding key_type keeps this from competing with the map form when a type has both key_type and
// Add. An overloaded Add does not qualify, because &D::Add would be ambiguous.
template <typename D>
    requires(!requires { typename D::key_type; }) && requires { &D::Add; }
struct DictionaryTypes<D> : AddSignature<decltype(&D::Add)> {};

template <typename D>
concept AddDictionary = requires { typename DictionaryTypes<D>::Key; typename DictionaryTypes<D>::Value; } &&
    requires(D& d, typename DictionaryTypes<D>::Key k, typename DictionaryTypes<D>::Value v) { d.Add(k, v); };
template <typename D>
concept MapDictionary = requires { typename D::key_type; typename D::mapped_type; } &&
    requires(D& d, typename D::key_type k, typename D::mapped_type v) { d.insert_or_assign(k, v); };

// A false value that depends on T, so the assertion at the end of Read fires only when an
// unsupported type reaches it.
template <typename T> struct Unsupported : std::false_type {};

// Declared ahead because ReadDictionary and Read call each other.
template <typename T>
void Read(T& out, const Json& j, FieldReadContext& ctx);

template <typename D>
void ReadDictionary(D& out, const Json& j, FieldReadContext& ctx) {
    using Key = typename DictionaryTypes<D>::Key;
    using Value = typename DictionaryTypes<D>::Value;
    if (!j.is_array()) ctx.Fail("expected a list of [key, value] pairs, got " + Describe(j));
    // The JSON list replaces the dictionary; entries from before the read are not merged in.
    out = D{};
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        const Json* k = nullptr;
        const Json* v = nullptr;
        if (e.is_array() && e.size() == 2) {
            k = &e[0];
            v = &e[1];
        } else if (e.is_object() && e.size() == 2 && e.contains("key") && e.contains("value")) {
            k = &e["key"];
            v = &e["value"];
        } else {
            ctx.PushElement("[" + std::to_string(i) + "]");
            ctx.Fail("expected [key, value] or {\"key\": ..., \"value\": ...}, got " + Describe(e));
        }
        // Fresh objects for each entry, so nothing carries over from the previous one, which was
        // moved away.
        Key key{};
        Value value{};
        ctx.PushElement("[" + std::to_string(i) + "] key");
        Read(key, *k, ctx);
        ctx.PopElement();
        ctx.PushElement("[" + std::to_string(i) + "] value");
        Read(value, *v, ctx);
        ctx.PopElement();
        if constexpr (MapDictionary<D>) {
            // insert_or_assign would silently overwrite, so duplicates are caught first: [["a",
            // 1], ["a", 2]] fails at [1].
            if (out.find(key) != out.end()) {
                ctx.PushElement("[" + std::to_string(i) + "]");
                ctx.Fail("duplicate key");
            }
            out.insert_or_assign(std::move(key), std::move(value));
        } else {
            // Here the container's own Add decides what it refuses. Its exception is rethrown
            // through the context to gain the field path and entry index.
            try {
                out.Add(std::move(key), std::move(value));
            } catch (const std::exception& ex) {
                ctx.PushElement("[" + std::to_string(i) + "]");
                ctx.Fail(ex.what());
            }
        }
    }
}

template <typename T>
void Read(T& out, const Json& j, FieldReadContext& ctx) {
    // bool must be tested before the integral branch, because it is an integral type too and would
    // otherwise accept 0 and 1.
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ctx.Fail("expected a boolean, got " + Describe(j));
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        const double d = ReadNumber(j, ctx);
        // Written as a negated comparison so that NaN fails as well. For a float the limit is
        // about 3.4e38.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            ctx.Fail("number " + j.dump() + " is out of range");
        out = static_cast<T>(d);
    } else if constexpr (std::is_integral_v<T>) {
        // ReadInteger works in int64_t, which cannot hold the upper half of a 64-bit unsigned
        // range.
        static_assert(sizeof(T) <= sizeof(int64_t) && !(std::is_unsigned_v<T> && sizeof(T) == sizeof(int64_t)),
                      "64-bit unsigned fields are not supported");
        // The limits of T become the allowed range, so 300 for a uint8_t fails as outside 0..255
        // before the cast could cut it to 44.
        out = static_cast<T>(ReadInteger(j, ctx, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_enum_v<T>) {
        // T is an enum throughout this branch, so the assertion stops the build whenever it is
        // instantiated.
        static_assert(!std::is_enum_v<T>, "An enum is read through Fields::Enum or Fields::Flags, which know its values");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ctx.Fail("expected a string, got " + Describe(j));
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        // The values are written through a pointer to x, so this and the vector branches below
        // depend on the components being stored one after another in this order.
        ReadNumbers(j, ctx, &out.x, 2, "[x, y]");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        ReadNumbers(j, ctx, &out.x, 3, "[x, y, z]");
    } else if constexpr (std::is_same_v<T, Vector4>) {
        ReadNumbers(j, ctx, &out.x, 4, "[x, y, z, w]");
    } else if constexpr (std::is_same_v<T, Vector2Int>) {
        ReadIntegers(j, ctx, &out.x, 2, "[x, y] of integers");
    } else if constexpr (std::is_same_v<T, Vector3Int>) {
        ReadIntegers(j, ctx, &out.x, 3, "[x, y, z] of integers");
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        Vector3 euler;
        // Rotations are three angles, so a four-part quaternion [x, y, z, w] is rejected by the
        // length check.
        ReadNumbers(j, ctx, &euler.x, 3, "Euler degrees [x, y, z]");
        out = Math::Euler(euler);
    } else if constexpr (std::is_same_v<T, Color>) {
        out = ReadColor(j, ctx);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        out = ReadCurve(j, ctx);
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        // null and "" both mean no asset, and neither needs an asset database.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            out = AssetRef{};
        } else {
            if (!j.is_string()) ctx.Fail("expected an asset path, got " + Describe(j));
            // Stores the normalised path that CheckAsset returns, not the spelling in the JSON.
            out = AssetRef(ctx.CheckAsset(j.get<std::string>()));
        }
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        // Only null clears a reference. An empty string is a valid path and resolves to the
        // template root.
        if (j.is_null()) {
            out = T{};
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path, got " + Describe(j));
        const std::string path = j.get<std::string>();
        GameObject& go = ctx.ResolveObject(path);
        if constexpr (std::is_same_v<U, GameObject>) {
            out = T(&go);
        } else if constexpr (std::is_same_v<U, Transform>) {
            out = T(&go.GetTransform());
        } else {
            static_assert(std::is_base_of_v<Component, U>, "Ref fields point at game objects, transforms or components");
            // The lookup happens during the read, so the target object and its component must
            // already exist by then.
            U* c = go.GetComponent<U>();
            if (!c) ctx.Fail("object '" + (path.empty() ? std::string(".") : path) + "' has no component '" + ctx.TypeName(typeid(U)) + "'");
            out = T(c);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) ctx.Fail("expected a list, got " + Describe(j));
        // Clearing before resizing makes every element start from its default instead of keeping
        // old contents. The size is final before the loop, so the references passed to Read stay
        // valid.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushElement("[" + std::to_string(i) + "]");
            // Indexing a vector<bool> yields a proxy object that cannot bind to the bool& Read
            // needs, hence the local.
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool b = false;
                Read(b, j[i], ctx);
                out[i] = b;
            } else {
                Read(out[i], j[i], ctx);
            }
            ctx.PopElement();
        }
    } else if constexpr (MapDictionary<T> || AddDictionary<T>) {
        ReadDictionary(out, j, ctx);
    } else {
        static_assert(Unsupported<T>::value, "This member type cannot be a designer field");
    }
}

}  // namespace FieldCodec
}  // namespace Velmora::Platform
