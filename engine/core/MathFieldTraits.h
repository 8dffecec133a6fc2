/*
 * Converts the math types to and from JSON and says when they may be copied directly instead. Most
 * Read functions first let CheckNumbers report a bad value, then still take over the parts they
 * can, so one wrong element does not lose the others. Write gives arrays in the element order that
 * Read takes. As these are template specialisations, code that converts one of the types must
 * include this header before doing so.
 */
#pragma once
// JSON forms of the math types: vectors and rects as arrays, rotations as Euler
// angles [x,y,z] (or a quaternion [x,y,z,w]), colours as [r,g,b,a] or "#RRGGBB(AA)".
#include "engine/core/Reflection.h"  // the conversions these complete
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

namespace detail {
// Vectors, colours, rects and quaternions ([x, y, z, w]) are written as their float parts and read back the same when finite.
template <class V>
    requires std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4> ||
             std::is_same_v<V, Color> || std::is_same_v<V, Quaternion> || std::is_same_v<V, Rect>
struct PlainCopy<V> {
    static constexpr bool value = true;
    // Views the value as a row of floats, so a 12-byte type is checked as three. This holds only
    // while these types consist of floats alone; a member of another type would be misread here.
    // NaN and infinity are refused because the number reader does not take them back.
    static bool Copyable(const V& v) {
        const float* p = reinterpret_cast<const float*>(&v);
        for (size_t i = 0; i < sizeof(V) / sizeof(float); ++i)
            if (!std::isfinite(p[i])) return false;
        return true;
    }
};
// A number that does not fit a float keeps the fallback (the field's value).
inline float JsonFloat(const Json& j, size_t i, float fallback) {
    // An index past the end also keeps the fallback: for [1, 2], index 2 returns it.
    if (j.is_array() && i < j.size()) return JsonNumberOr(j[i], fallback);
    return fallback;
}
inline float JsonMember(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() ? JsonNumberOr(*it, fallback) : fallback;
}
// Says so when a list or an object of numbers holds something else.
inline void CheckNumbers(const Json& j, ReadContext& ctx, const char* what) {
    // Only reports; the caller goes on reading. The length is not checked, so a short list passes
    // without a message.
    if (!j.is_array() && !j.is_object()) {
        ctx.Problem(std::string("expected ") + what + ", not " + Shown(j));
        return;
    }
    // For an object this walks the member values, including members that Read does not use. It
    // stops at the first bad one, so a value gives one message at most.
    for (auto& e : j)
        if (!JsonNumberAs<float>(e)) {
            ctx.Problem(std::string("expected ") + what + " of numbers in the range of a float, found " + Shown(e));
            return;
        }
}
}  // namespace detail

template <>
struct FieldTraits<Vector2> {
    static void Read(Vector2& v, const Json& j, ReadContext& ctx) {
        detail::CheckNumbers(j, ctx, "[x, y]");
        // Parts that are missing or unreadable keep their current value: [5] sets x alone, and
        // ["a", 3] is reported but still sets y to 3.
        if (j.is_array()) v = Vector2(detail::JsonFloat(j, 0, v.x), detail::JsonFloat(j, 1, v.y));
        else if (j.is_object()) v = Vector2(detail::JsonMember(j, "x", v.x), detail::JsonMember(j, "y", v.y));
    }
    static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
    static void Read(Vector3& v, const Json& j, ReadContext& ctx) {
        detail::CheckNumbers(j, ctx, "[x, y, z]");
        // {"y": 2} changes y and leaves x and z as they were.
        if (j.is_array())
            v = Vector3(detail::JsonFloat(j, 0, v.x), detail::JsonFloat(j, 1, v.y), detail::JsonFloat(j, 2, v.z));
        else if (j.is_object())
            v = Vector3(detail::JsonMember(j, "x", v.x), detail::JsonMember(j, "y", v.y),
                        detail::JsonMember(j, "z", v.z));
    }
    static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vector4> {
    static void Read(Vector4& v, const Json& j, ReadContext& ctx) {
        detail::CheckNumbers(j, ctx, "[x, y, z, w]");
        // Taken from an array only; a fourth number that is missing leaves w unchanged.
        if (j.is_array())
            v = Vector4(detail::JsonFloat(j, 0, v.x), detail::JsonFloat(j, 1, v.y), detail::JsonFloat(j, 2, v.z),
                        detail::JsonFloat(j, 3, v.w));
    }
    static Json Write(const Vector4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldTraits<Quaternion> {
    static void Read(Quaternion& q, const Json& j, ReadContext& ctx) {
        detail::CheckNumbers(j, ctx, "[x, y, z] angles or [x, y, z, w]");
        if (!j.is_array()) return;
        // The length picks the meaning: exactly four numbers are the quaternion's own parts, and
        // other lengths are Euler angles. [0, 90] is therefore Euler(0, 90, 0). Fallbacks are
        // fixed numbers here, not q's current parts, which would make no sense as angles.
        if (j.size() == 4)
            q = Quaternion(detail::JsonFloat(j, 0, 0), detail::JsonFloat(j, 1, 0), detail::JsonFloat(j, 2, 0),
                           detail::JsonFloat(j, 3, 1));
        else
            q = Quaternion::Euler(detail::JsonFloat(j, 0, 0), detail::JsonFloat(j, 1, 0), detail::JsonFloat(j, 2, 0));
    }
    // Four numbers, so reading them back takes the quaternion branch and needs no conversion from
    // angles.
    static Json Write(const Quaternion& q, WriteContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct FieldTraits<Color> {
    static void Read(Color& c, const Json& j, ReadContext& ctx) {
        if (j.is_array()) {
            detail::CheckNumbers(j, ctx, "[r, g, b, a]");
            // A missing alpha becomes 1, unlike r, g and b, which keep their current value. [1, 0,
            // 0] read into a half-transparent colour gives opaque red.
            c = Color(detail::JsonFloat(j, 0, c.r), detail::JsonFloat(j, 1, c.g), detail::JsonFloat(j, 2, c.b),
                      detail::JsonFloat(j, 3, 1.0f));
        } else if (j.is_string()) {
            // Parsed into a local, so an unreadable text leaves `c` as it was.
            Color parsed;
            if (ColorUtility::TryParseHtmlString(j.get<std::string>(), parsed)) c = parsed;
            else ctx.Problem("unreadable colour '" + j.get<std::string>() + "'");
        } else {
            ctx.Problem("expected [r, g, b, a] or \"#RRGGBB\", not " + detail::Shown(j));
        }
    }
    // A colour read from text is written back as an array of four numbers.
    static Json Write(const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldTraits<Rect> {
    static void Read(Rect& r, const Json& j, ReadContext& ctx) {
        detail::CheckNumbers(j, ctx, "[x, y, width, height]");
        // [10, 20] moves the rect and keeps its width and height.
        if (j.is_array())
            r = Rect(detail::JsonFloat(j, 0, r.x), detail::JsonFloat(j, 1, r.y), detail::JsonFloat(j, 2, r.width),
                     detail::JsonFloat(j, 3, r.height));
    }
    static Json Write(const Rect& r, WriteContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
};

}  // namespace engine
