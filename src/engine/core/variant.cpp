/*
 * Converts, prints, compares and hashes Variant values, in most places by switching on type(),
 * which is the index of the stored alternative. Containers recurse: their text, equality and hash
 * are built from those of their elements. Equality and hash form a pair and must change together,
 * because values that compare equal have to hash alike; same_real and real_bits carry that rule
 * for reals. Object handles are looked up through the installed ObjectResolver each time they are
 * used, so an object's truth and text can change while its equality and hash, which rest on the
 * id, do not.
 */
#include "engine/core/variant.h"

#include <bit>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/object_resolver.h"
#include "engine/core/string_hash.h"

namespace tarvik {

namespace {

bool same_real(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool same_real(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
// Goes through same_real for each component, so (NaN, 1) equals another (NaN, 1).
bool same(Vector2 a, Vector2 b) {
    return same_real(a.x, b.x) && same_real(a.y, b.y);
}
bool same(const Rect2& a, const Rect2& b) {
    return same(a.position, b.position) && same(a.size, b.size);
}
bool same(const Color& a, const Color& b) {
    return same_real(a.r, b.r) && same_real(a.g, b.g) && same_real(a.b, b.b) && same_real(a.a, b.a);
}

// Equal values must hash alike: 0.0 and -0.0 share a hash, and so does every NaN.
uint64_t real_bits(double v) {
    // This test also catches -0.0, whose sign bit would otherwise give a different pattern from
    // 0.0.
    if (v == 0.0) return 0;
    // NaNs can differ in sign and payload bits, yet same_real treats them as equal, so one fixed
    // pattern stands for them all.
    if (std::isnan(v)) return 0x7ff8000000000000ull;
    return std::bit_cast<uint64_t>(v);
}
// Widening a float to double is exact, so floats that compare equal still do, and zero and NaN are
// handled in one place.
uint64_t real_bits(float v) {
    return real_bits(static_cast<double>(v));
}

// Takes the running hash and returns the new one, so calls can be chained: a rectangle feeds in
// position and then size, a color (r, g) and then (b, a).
uint64_t hash_vector(uint64_t h, Vector2 v) {
    return hash_combine(hash_combine(h, real_bits(v.x)), real_bits(v.y));
}

// The words are matched exactly, in lower case. Other text is judged by its number if it holds
// one, and text that parse_number reports as NONE is true unless it is empty.
bool text_to_bool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    int64_t i = 0;
    double d = 0.0;
    switch (parse_number(text, i, d)) {
        case NumberKind::INT:
            return i != 0;
        case NumberKind::REAL:
            return d != 0.0;
        case NumberKind::NONE:
            break;
    }
    return !text.empty();
}

// Quotes tell the string "1" from the number 1 inside a container. The text goes in unescaped, so
// the result is for reading and not for parsing back. A string on its own gets no quotes from
// to_string.
void append_quoted_or_text(std::string& out, const Variant& v) {
    if (v.is(VariantType::STRING)) {
        out += '"';
        out += v.as_string();
        out += '"';
    } else {
        out += v.to_string();
    }
}

std::string tuple_text(std::initializer_list<float> parts) {
    std::string out = "(";
    bool first = true;
    for (const float p : parts) {
        if (!first) out += ", ";
        out += format_real32(p);
        first = false;
    }
    return out + ")";
}

std::string object_text(ObjectHandle handle) {
    if (handle.id == 0) return "<null object>";
    const ObjectResolver* resolver = ObjectResolver::installed();
    // With no resolver installed, a nonzero id also ends as "<freed object>". A non-null object
    // implies a resolver, which is why it can be used below without another check.
    const Object* object = resolver ? resolver->find(handle.id) : nullptr;
    if (object == nullptr) return "<freed object>";
    return "<" + resolver->class_name_of(*object) + "#" + std::to_string(handle.id) + ">";
}

}  // namespace

const char* variant_type_name(VariantType type) {
    switch (type) {
        case VariantType::NIL:
            return "nil";
        case VariantType::BOOL:
            return "bool";
        case VariantType::INT:
            return "int";
        case VariantType::FLOAT:
            return "float";
        case VariantType::STRING:
            return "string";
        case VariantType::VECTOR2:
            return "Vector2";
        case VariantType::RECT2:
            return "Rect2";
        case VariantType::COLOR:
            return "Color";
        case VariantType::ARRAY:
            return "Array";
        case VariantType::DICTIONARY:
            return "Dictionary";
        case VariantType::BYTES:
            return "Bytes";
        case VariantType::OBJECT:
            return "Object";
    }
    // Reached only by a number outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a newly added type.
    return "unknown";
}

// These are defined here because boxing a Dictionary needs its complete type, which the header
// gives only after Variant. The argument is taken by value and moved into the box, so a caller
// that passes a temporary avoids a deep copy.
Variant::Variant(Array v) : _v(Box<Array>(std::move(v))) {}
Variant::Variant(Dictionary v) : _v(Box<Dictionary>(std::move(v))) {}
Variant::Variant(Bytes v) : _v(Box<Bytes>(std::move(v))) {}
// The handle alternative is set before the lookup, so the type is OBJECT with id 0 even when no
// resolver is installed.
Variant::Variant(const Object* object) : _v(ObjectHandle{}) {
    // An object exists only once the table that resolves it is installed.
    if (const ObjectResolver* resolver = ObjectResolver::installed(); resolver && object) {
        _v = ObjectHandle{resolver->id_of(*object)};
    }
}

bool Variant::to_bool() const {
    switch (type()) {
        case VariantType::NIL:
            return false;
        case VariantType::BOOL:
            return std::get<bool>(_v);
        case VariantType::INT:
            return std::get<int64_t>(_v) != 0;
        case VariantType::FLOAT:
            // NaN counts as true, since it differs from 0.0.
            return std::get<double>(_v) != 0.0;
        case VariantType::STRING:
            return text_to_bool(as_string());
        case VariantType::VECTOR2:
            return std::get<Vector2>(_v) != Vector2{};
        case VariantType::RECT2:
            return std::get<Rect2>(_v) != Rect2{};
        case VariantType::COLOR:
            return true;
        case VariantType::ARRAY:
            return !as_array().empty();
        case VariantType::DICTIONARY:
            return !as_dictionary().empty();
        case VariantType::BYTES:
            return !as_bytes().empty();
        case VariantType::OBJECT:
            // True only while the object can be found, so the same stored handle can turn false
            // later.
            return to_object() != nullptr;
    }
    return false;
}

int64_t Variant::to_int() const {
    switch (type()) {
        case VariantType::BOOL:
            return std::get<bool>(_v) ? 1 : 0;
        case VariantType::INT:
            return std::get<int64_t>(_v);
        case VariantType::FLOAT:
            return real_to_int(std::get<double>(_v));
        // Here and in to_float the returned kind is ignored and the outputs start at zero. The
        // result therefore relies on parse_number filling both outputs whichever kind of number
        // the text holds, and stays 0 where it writes nothing.
        case VariantType::STRING: {
            int64_t i = 0;
            double d = 0.0;
            parse_number(as_string(), i, d);
            return i;
        }
        default:
            return 0;
    }
}

double Variant::to_float() const {
    switch (type()) {
        case VariantType::BOOL:
            return std::get<bool>(_v) ? 1.0 : 0.0;
        case VariantType::INT:
            // Integers beyond 2^53 in magnitude may be rounded: 9007199254740993 becomes
            // 9007199254740992.
            return static_cast<double>(std::get<int64_t>(_v));
        case VariantType::FLOAT:
            return std::get<double>(_v);
        case VariantType::STRING: {
            int64_t i = 0;
            double d = 0.0;
            parse_number(as_string(), i, d);
            return d;
        }
        default:
            return 0.0;
    }
}

std::string Variant::to_string() const {
    switch (type()) {
        case VariantType::NIL:
            return "null";
        case VariantType::BOOL:
            return std::get<bool>(_v) ? "true" : "false";
        case VariantType::INT:
            return std::to_string(std::get<int64_t>(_v));
        case VariantType::FLOAT:
            return format_real(std::get<double>(_v));
        case VariantType::STRING:
            return as_string();
        case VariantType::VECTOR2: {
            const Vector2 v = std::get<Vector2>(_v);
            return tuple_text({v.x, v.y});
        }
        case VariantType::RECT2: {
            const Rect2 r = std::get<Rect2>(_v);
            return tuple_text({r.position.x, r.position.y, r.size.x, r.size.y});
        }
        case VariantType::COLOR: {
            const Color c = std::get<Color>(_v);
            return tuple_text({c.r, c.g, c.b, c.a});
        }
        case VariantType::ARRAY: {
            std::string out = "[";
            for (size_t i = 0; i < as_array().size(); ++i) {
                if (i > 0) out += ", ";
                // Elements come back through to_string, so nested containers print in full: an
                // array of "a" and [1, 2] gives ["a", [1, 2]].
                append_quoted_or_text(out, as_array()[i]);
            }
            return out + "]";
        }
        case VariantType::DICTIONARY: {
            std::string out = "{";
            bool first = true;
            // Follows insertion order, so two dictionaries with the same entries added in a
            // different order print differently.
            for (const auto& [key, value] : as_dictionary()) {
                if (!first) out += ", ";
                append_quoted_or_text(out, key);
                out += ": ";
                append_quoted_or_text(out, value);
                first = false;
            }
            return out + "}";
        }
        case VariantType::BYTES:
            return format("<%zu bytes>", as_bytes().size());
        case VariantType::OBJECT:
            return object_text(std::get<ObjectHandle>(_v));
    }
    return {};
}

// A list of another length gives the default vector; it is neither cut nor padded. Elements go
// through to_float, so numeric text converts and an element that cannot convert becomes 0.
Vector2 Variant::to_vector2() const {
    if (type() == VariantType::VECTOR2) return std::get<Vector2>(_v);
    // Data files written by hand may give a vector as a plain [x, y] list.
    if (type() == VariantType::ARRAY && as_array().size() == 2) {
        const Array& a = as_array();
        return {static_cast<float>(a[0].to_float()), static_cast<float>(a[1].to_float())};
    }
    return {};
}

Rect2 Variant::to_rect2() const {
    if (type() == VariantType::RECT2) return std::get<Rect2>(_v);
    if (type() == VariantType::ARRAY && as_array().size() == 4) {
        const Array& a = as_array();
        // The list order is x, y, width, height, the same order in which to_string prints a
        // rectangle.
        return {static_cast<float>(a[0].to_float()), static_cast<float>(a[1].to_float()),
                static_cast<float>(a[2].to_float()), static_cast<float>(a[3].to_float())};
    }
    return {};
}

Color Variant::to_color() const {
    if (type() == VariantType::COLOR) return std::get<Color>(_v);
    if (type() == VariantType::ARRAY && (as_array().size() == 3 || as_array().size() == 4)) {
        const Array& a = as_array();
        // A list of three gets full alpha: [1, 0.5, 0] gives (1, 0.5, 0, 1). Components are
        // neither scaled nor clamped, so 255 stays 255.
        const float alpha = a.size() == 4 ? static_cast<float>(a[3].to_float()) : 1.0f;
        return {static_cast<float>(a[0].to_float()), static_cast<float>(a[1].to_float()),
                static_cast<float>(a[2].to_float()), alpha};
    }
    return {};
}

// Returns a deep copy, so changes to it leave this value alone. as_array reads in place, but its
// std::get throws when the type differs, hence the check first.
Array Variant::to_array() const {
    return type() == VariantType::ARRAY ? as_array() : Array{};
}

Dictionary Variant::to_dictionary() const {
    return type() == VariantType::DICTIONARY ? as_dictionary() : Dictionary{};
}

Bytes Variant::to_bytes() const {
    if (type() == VariantType::BYTES) return as_bytes();
    // Copies the characters without length or terminator. Both iterators must come from the same
    // string, which holds because as_string returns a reference; to_string would return two
    // separate copies.
    if (type() == VariantType::STRING) return Bytes(as_string().begin(), as_string().end());
    return {};
}

// An INT is not taken for an id; anything but an OBJECT gives the handle with id 0.
ObjectHandle Variant::to_handle() const {
    return type() == VariantType::OBJECT ? std::get<ObjectHandle>(_v) : ObjectHandle{};
}

Object* Variant::to_object() const {
    const ObjectHandle handle = to_handle();
    const ObjectResolver* resolver = ObjectResolver::installed();
    // Id 0 gives nullptr without asking the resolver. The lookup is repeated on every call, so
    // keep the Variant and resolve it again instead of holding on to the pointer.
    return handle.id != 0 && resolver ? resolver->find(handle.id) : nullptr;
}

bool Variant::operator==(const Variant& o) const {
    // Every std::get on o below relies on this check; with a different type in o it would throw.
    if (type() != o.type()) return false;
    switch (type()) {
        case VariantType::NIL:
            return true;
        case VariantType::BOOL:
            return std::get<bool>(_v) == std::get<bool>(o._v);
        case VariantType::INT:
            return std::get<int64_t>(_v) == std::get<int64_t>(o._v);
        case VariantType::STRING:
            return as_string() == o.as_string();
        case VariantType::OBJECT:
            // Compares ids without resolving them, so handles to a freed object still equal each
            // other.
            return std::get<ObjectHandle>(_v) == std::get<ObjectHandle>(o._v);
        case VariantType::FLOAT:
            return same_real(std::get<double>(_v), std::get<double>(o._v));
        case VariantType::VECTOR2:
            return same(std::get<Vector2>(_v), std::get<Vector2>(o._v));
        case VariantType::RECT2:
            return same(std::get<Rect2>(_v), std::get<Rect2>(o._v));
        case VariantType::COLOR:
            return same(std::get<Color>(_v), std::get<Color>(o._v));
        case VariantType::ARRAY:
            return as_array() == o.as_array();
        case VariantType::DICTIONARY:
            // Order counts: {"a": 1, "b": 2} differs from {"b": 2, "a": 1}.
            return as_dictionary() == o.as_dictionary();
        case VariantType::BYTES:
            return as_bytes() == o.as_bytes();
    }
    return false;
}

uint64_t Variant::hash() const {
    // The type goes in first, so that INT 1 and FLOAT 1.0, which are unequal, start from different
    // input.
    uint64_t h = hash_combine(FNV1A_64_BASIS, static_cast<uint64_t>(type()));
    switch (type()) {
        case VariantType::NIL:
            return h;
        case VariantType::BOOL:
            return hash_combine(h, std::get<bool>(_v) ? 1 : 0);
        case VariantType::INT:
            return hash_combine(h, static_cast<uint64_t>(std::get<int64_t>(_v)));
        case VariantType::FLOAT:
            return hash_combine(h, real_bits(std::get<double>(_v)));
        case VariantType::STRING:
            return hash_combine(h, fnv1a_64(as_string()));
        case VariantType::VECTOR2:
            return hash_vector(h, std::get<Vector2>(_v));
        case VariantType::RECT2: {
            const Rect2 r = std::get<Rect2>(_v);
            return hash_vector(hash_vector(h, r.position), r.size);
        }
        case VariantType::COLOR: {
            const Color c = std::get<Color>(_v);
            return hash_vector(hash_vector(h, {c.r, c.g}), {c.b, c.a});
        }
        case VariantType::ARRAY:
            for (const Variant& e : as_array()) h = hash_combine(h, e.hash());
            return h;
        case VariantType::DICTIONARY:
            // Entries are mixed in sequence, which fits an equality that respects order. If
            // dictionaries ever compared equal regardless of order, this loop would break the
            // pairing with operator==.
            for (const auto& [key, value] : as_dictionary()) {
                h = hash_combine(hash_combine(h, key.hash()), value.hash());
            }
            return h;
        case VariantType::BYTES:
            return hash_combine(h, fnv1a_64_bytes(as_bytes().data(), as_bytes().size()));
        case VariantType::OBJECT:
            // Uses the id alone, so a handle serving as a dictionary key keeps its hash after the
            // object is gone.
            return hash_combine(h, std::get<ObjectHandle>(_v).id);
    }
    return h;
}

}  // namespace tarvik
