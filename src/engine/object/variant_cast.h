// Conversion between C++ property and argument types and Variant, used by the class registry
// (typed properties by name) and by signal reflection (typed arguments from an Array).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/variant.h"
#include "engine/object/object_fwd.h"

namespace tarvik {

// Left undefined, so using a type with no specialisation fails to compile. In each specialisation
// `to` reads a C++ value out of a Variant, `from` wraps one, and `type` is what the property
// registry records. Enable exists so that partial specialisations can select whole families of
// types by trait.
template <class T, class Enable = void>
struct VariantCast;

template <>
struct VariantCast<Variant> {
    static constexpr VariantType type = VariantType::NIL;  // any value
    static Variant to(const Variant& v) { return v; }
    static Variant from(const Variant& v) { return v; }
};
// Kept apart from the integers so that a flag is recorded as BOOL and not as INT.
template <>
struct VariantCast<bool> {
    static constexpr VariantType type = VariantType::BOOL;
    static bool to(const Variant& v) { return v.to_bool(); }
    static Variant from(bool v) { return v; }
};
template <class T>
struct VariantCast<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr VariantType type = VariantType::INT;
    // The cast does no range check and keeps the value modulo the width of T: 300 read into a
    // uint8_t becomes 44.
    static T to(const Variant& v) { return static_cast<T>(v.to_int()); }
    // Widening to int64_t first makes every integer type reach Variant through the same
    // constructor.
    static Variant from(T v) { return static_cast<int64_t>(v); }
};
template <class T>
struct VariantCast<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr VariantType type = VariantType::INT;
    // The number is not compared with the enumerators, so a value that names none of them passes
    // through. Code that switches on the result has to allow for that.
    static T to(const Variant& v) { return static_cast<T>(v.to_int()); }
    // The cast is required for scoped enums, which do not convert to integers implicitly. Stored
    // numbers therefore follow the enumerators' values, and renumbering an enum changes what saved
    // data means.
    static Variant from(T v) { return static_cast<int64_t>(v); }
};
template <class T>
struct VariantCast<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr VariantType type = VariantType::FLOAT;
    // A float survives the trip through double unchanged, because double represents every float
    // exactly. A double that did not start as a float is rounded here.
    static T to(const Variant& v) { return static_cast<T>(v.to_float()); }
    static Variant from(T v) { return static_cast<double>(v); }
};
template <>
struct VariantCast<std::string> {
    static constexpr VariantType type = VariantType::STRING;
    static std::string to(const Variant& v) { return v.to_string(); }
    static Variant from(const std::string& v) { return v; }
};
template <>
struct VariantCast<Vector2> {
    static constexpr VariantType type = VariantType::VECTOR2;
    static Vector2 to(const Variant& v) { return v.to_vector2(); }
    static Variant from(Vector2 v) { return v; }
};
template <>
struct VariantCast<Rect2> {
    static constexpr VariantType type = VariantType::RECT2;
    static Rect2 to(const Variant& v) { return v.to_rect2(); }
    static Variant from(Rect2 v) { return v; }
};
template <>
struct VariantCast<Color> {
    static constexpr VariantType type = VariantType::COLOR;
    static Color to(const Variant& v) { return v.to_color(); }
    static Variant from(Color v) { return v; }
};
template <>
struct VariantCast<Array> {
    static constexpr VariantType type = VariantType::ARRAY;
    static Array to(const Variant& v) { return v.to_array(); }
    static Variant from(const Array& v) { return v; }
};
template <>
struct VariantCast<Dictionary> {
    static constexpr VariantType type = VariantType::DICTIONARY;
    static Dictionary to(const Variant& v) { return v.to_dictionary(); }
    static Variant from(const Dictionary& v) { return v; }
};
template <>
struct VariantCast<Bytes> {
    static constexpr VariantType type = VariantType::BYTES;
    static Bytes to(const Variant& v) { return v.to_bytes(); }
    static Variant from(const Bytes& v) { return v; }
};
template <>
struct VariantCast<std::vector<std::string>> {
    static constexpr VariantType type = VariantType::ARRAY;
    // Each element is converted separately, so the result has as many entries as the array, in the
    // same order. The recorded type says only ARRAY and tells nothing about the elements.
    static std::vector<std::string> to(const Variant& v) {
        std::vector<std::string> out;
        for (const Variant& e : v.to_array()) out.push_back(e.to_string());
        return out;
    }
    // Builds a new Array, so a property read this way is a snapshot: editing the result changes
    // nothing until it is set back whole.
    static Variant from(const std::vector<std::string>& v) {
        Array out;
        out.reserve(v.size());
        for (const std::string& s : v) out.emplace_back(s);
        return out;
    }
};
/// Lists of numbers (batched rectangles, per-phase tables) travel as arrays of numbers.
template <class T>
struct VariantCast<std::vector<T>,
                   std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // vector<bool> is excluded by the condition above and matches no other specialisation, so a
    // property of that type does not compile.
    static constexpr VariantType type = VariantType::ARRAY;
    static std::vector<T> to(const Variant& v) {
        std::vector<T> out;
        for (const Variant& e : v.to_array()) {
            // The branch is chosen at compile time by T. Sending floating-point elements through
            // to_int() would lose their fractions, turning 0.5 into 0.
            if constexpr (std::is_floating_point_v<T>) {
                out.push_back(static_cast<T>(e.to_float()));
            } else {
                out.push_back(static_cast<T>(e.to_int()));
            }
        }
        return out;
    }
    static Variant from(const std::vector<T>& v) {
        Array out;
        out.reserve(v.size());
        for (T n : v) {
            // Mirrors the choice made in to(): elements go in as double or int64_t, the same two
            // types the single-number conversions use.
            if constexpr (std::is_floating_point_v<T>) {
                out.emplace_back(static_cast<double>(n));
            } else {
                out.emplace_back(static_cast<int64_t>(n));
            }
        }
        return out;
    }
};
/// Point and colour lists (polygons, lines) travel as arrays of Vector2 or Color.
template <>
struct VariantCast<std::vector<Vector2>> {
    static constexpr VariantType type = VariantType::ARRAY;
    // An empty array gives an empty list. Nothing here demands a minimum number of points, so code
    // that needs a closed polygon has to check the count itself.
    static std::vector<Vector2> to(const Variant& v) {
        std::vector<Vector2> out;
        for (const Variant& e : v.to_array()) out.push_back(e.to_vector2());
        return out;
    }
    static Variant from(const std::vector<Vector2>& v) {
        Array out;
        out.reserve(v.size());
        for (const Vector2& p : v) out.emplace_back(p);
        return out;
    }
};
template <>
struct VariantCast<std::vector<Color>> {
    static constexpr VariantType type = VariantType::ARRAY;
    // Order is kept, so colours that belong to points by index still line up with a point list
    // converted the same way.
    static std::vector<Color> to(const Variant& v) {
        std::vector<Color> out;
        for (const Variant& e : v.to_array()) out.push_back(e.to_color());
        return out;
    }
    static Variant from(const std::vector<Color>& v) {
        Array out;
        out.reserve(v.size());
        for (const Color& c : v) out.emplace_back(c);
        return out;
    }
};
/// Object pointers travel as weak handles; converting back checks the class.
template <class T>
struct VariantCast<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr VariantType type = VariantType::OBJECT;
    // A null object stays null through dynamic_cast, so callers test one result for both a missing
    // object and one of another class. T must be a complete type wherever this is used, since both
    // the cast and the is_base_of condition need its definition.
    static T* to(const Variant& v) { return dynamic_cast<T*>(v.to_object()); }
    static Variant from(const T* v) { return Variant(static_cast<const Object*>(v)); }
};

/// Shared resources travel as weak handles too; converting back recovers shared ownership from
/// the object itself (Resource is enable_shared_from_this), so a property holding a
/// std::shared_ptr keeps what it was given alive. Null for another class or a freed object.
template <class T>
struct VariantCast<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr VariantType type = VariantType::OBJECT;
    static std::shared_ptr<T> to(const Variant& v) {
        T* object = dynamic_cast<T*>(v.to_object());
        // When T has no weak_from_this, this block is dropped at compile time and the conversion
        // gives null for every input.
        if constexpr (requires { object->weak_from_this(); }) {
            if (object != nullptr)
                return std::dynamic_pointer_cast<T>(object->weak_from_this().lock());
        }
        return nullptr;
    }
    static Variant from(const std::shared_ptr<T>& v) {
        // The Variant does not count as an owner: if the last shared_ptr goes away before to() is
        // called, the value comes back as null. An empty pointer is passed on as a null object.
        return Variant(static_cast<const Object*>(v.get()));
    }
};

// Strips const and references, so an accessor taking `const std::string&` finds the std::string
// specialisation.
template <class T>
using variant_cast_t = VariantCast<std::remove_cvref_t<T>>;

// Returns by value even when T is a reference. A setter taking `const std::string&` then binds to
// a temporary that lives until the call ends, so it must copy what it wants to keep. T has to be
// named by the caller, as it cannot be deduced from a Variant.
template <class T>
std::remove_cvref_t<T> from_variant(const Variant& v) {
    return variant_cast_t<T>::to(v);
}
// T is deduced from the argument, so the static type picks the conversion: a Base* pointing at a
// derived object is handled as Base*.
template <class T>
Variant to_variant(const T& v) {
    return variant_cast_t<T>::from(v);
}

}  // namespace tarvik
