/*
 * Checks and converts parsed values for properties, then sets them on objects. apply finds the
 * property by name and hands the value to decode, which switches on the declared type. Values that
 * may hold resource tags go on to resolve_tags or decode_object, and tags found by either end in
 * resolve_tag. That step searches the embedded map or calls ResourceLoader, which can start
 * loading another file and so come back into this code. Failures travel up as false with a reason,
 * which apply turns into a warning.
 */
#include "engine/resource/property_decoder.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/object/object.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

namespace {

// Both bounds are inclusive: with 3 and 4, the lists [1, 0, 0] and [1, 0, 0, 1] pass, while two or
// five items fail. A single text, infinity or NaN rejects the whole list.
bool all_numbers(const Variant& v, size_t min_count, size_t max_count) {
    if (!v.is(VariantType::ARRAY)) return false;
    const Array& a = v.as_array();
    if (a.size() < min_count || a.size() > max_count) return false;
    for (const Variant& e : a) {
        if (!e.is_number() || !std::isfinite(e.to_float())) return false;
    }
    return true;
}

/// A one-key object {"$resource": "..."} or {"$embedded": "..."}; `tag` is the key.
bool read_tag(const Variant& v, std::string& tag, std::string& value) {
    // The size is tested before begin() is dereferenced, which an empty dictionary would not
    // allow. A second key or a value that is not text makes this ordinary data: {"$resource": 5}
    // is no tag.
    if (!v.is(VariantType::DICTIONARY) || v.as_dictionary().size() != 1) return false;
    const auto& [key, text] = *v.as_dictionary().begin();
    if (!key.is(VariantType::STRING) || !text.is(VariantType::STRING)) return false;
    if (key.as_string() != PropertyDecoder::RESOURCE_TAG &&
        key.as_string() != PropertyDecoder::EMBEDDED_TAG) {
        return false;
    }
    tag = key.as_string();
    value = text.as_string();
    return true;
}

bool load_by_path(const std::string& path, Variant& out, std::string& error) {
    if (!ResourcePath::is_valid(path)) {
        error = "invalid resource path '" + ResourcePath::printable(path) + "'";
        return false;
    }
    std::shared_ptr<Resource> resource = ResourceLoader::load(path);
    if (!resource) {
        error = "cannot load " + path;
        return false;
    }
    // The local shared_ptr ends with this function, but the loader has put the resource in its
    // cache, which still holds it when the caller receives the handle.
    out = Variant(static_cast<const Object*>(resource.get()));
    return true;
}

bool resolve_tag(const std::string& tag, const std::string& value,
                 const EmbeddedResources* embedded, Variant& out, std::string& error) {
    if (tag == PropertyDecoder::RESOURCE_TAG) return load_by_path(value, out, error);
    // Without a map, as for a record file read on its own, an embedded id fails with the same
    // error as an unknown id.
    if (embedded) {
        const auto it = embedded->find(value);
        if (it != embedded->end()) {
            out = Variant(static_cast<const Object*>(it->second.get()));
            return true;
        }
    }
    error = "no embedded resource '" + ResourcePath::printable(value) + "'";
    return false;
}

bool decode_object(const Variant& in, const PropertyInfo& p, const EmbeddedResources* embedded,
                   Variant& out, std::string& error) {
    if (in.is_nil()) {
        out = Variant(ObjectHandle{});
        return true;
    }
    // Only a flagged property takes plain text as a path, and an empty text there means no object,
    // just as null does. For other object properties a text falls through to the tag check and is
    // refused.
    if (in.is(VariantType::STRING) && (p.flags & PROPERTY_RESOURCE_PATH) != 0) {
        if (in.as_string().empty()) {
            out = Variant(ObjectHandle{});
            return true;
        }
        return load_by_path(in.as_string(), out, error);
    }
    std::string tag, value;
    if (read_tag(in, tag, value)) return resolve_tag(tag, value, embedded, out, error);
    error = "expected a resource reference";
    return false;
}

bool wrong_type(const PropertyInfo& p, const Variant& in, std::string& error) {
    error = std::string("expected ") + variant_type_name(p.type) + ", got " +
            variant_type_name(in.type());
    return false;
}

}  // namespace

bool PropertyDecoder::resolve_tags(const Variant& in, const EmbeddedResources* embedded,
                                   Variant& out, std::string& error, int depth) {
    // The outermost value has depth 0, so a value at depth 64 still passes and one at depth 65
    // fails the whole call. The bound keeps deeply nested input from exhausting the stack.
    if (depth > MAX_DEPTH) {
        error = "value nested too deeply";
        return false;
    }
    std::string tag, value;
    // Tags are tested before the dictionary branch, since a tag is itself a dictionary and would
    // otherwise be copied as plain data.
    if (read_tag(in, tag, value)) return resolve_tag(tag, value, embedded, out, error);
    if (in.is(VariantType::ARRAY)) {
        // The list is built aside and moved to out only once every element has resolved, so one
        // bad element fails the whole list and leaves out unchanged.
        Array items;
        items.reserve(in.as_array().size());
        for (const Variant& e : in.as_array()) {
            Variant item;
            if (!resolve_tags(e, embedded, item, error, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    if (in.is(VariantType::DICTIONARY)) {
        Dictionary entries;
        // Only values are searched for tags; keys are copied as they are.
        for (const auto& [key, e] : in.as_dictionary()) {
            Variant item;
            if (!resolve_tags(e, embedded, item, error, depth + 1)) return false;
            entries.set(key, std::move(item));
        }
        out = std::move(entries);
        return true;
    }
    out = in;
    return true;
}

// A null suits only an untyped or an object property; the other cases refuse it.
bool PropertyDecoder::decode(const Variant& in, const PropertyInfo& p,
                             const EmbeddedResources* embedded, Variant& out, std::string& error) {
    switch (p.type) {
        case VariantType::NIL:
            return resolve_tags(in, embedded, out, error);
        case VariantType::BOOL:
            if (!in.is(VariantType::BOOL) && !in.is_number()) return wrong_type(p, in, error);
            out = in.to_bool();
            return true;
        case VariantType::INT: {
            // Reals beyond the 64-bit range have no integer to cut to.
            const bool fits = in.is(VariantType::INT) ||
                              (in.is(VariantType::FLOAT) && std::isfinite(in.to_float()) &&
                               std::fabs(in.to_float()) < 9.2e18);
            // The limit of 9.2e18 lies just under 2^63, about 9.223e18: a real of 1e12 passes,
            // while 1e19 is refused before it reaches the conversion.
            if (!fits && !in.is(VariantType::BOOL)) return wrong_type(p, in, error);
            out = in.to_int();
            return true;
        }
        case VariantType::FLOAT:
            if (!in.is_number()) return wrong_type(p, in, error);
            out = in.to_float();
            return true;
        case VariantType::STRING:
            if (!in.is(VariantType::STRING)) return wrong_type(p, in, error);
            // The path stays text: its form is checked but nothing is loaded, so a missing file is
            // not noticed here. An empty text skips the check and means no path.
            if ((p.flags & PROPERTY_RESOURCE_PATH) != 0 && !in.as_string().empty() &&
                !ResourcePath::is_valid(in.as_string())) {
                error = "invalid resource path '" + ResourcePath::printable(in.as_string()) + "'";
                return false;
            }
            out = in;
            return true;
        case VariantType::VECTOR2:
            if (!in.is(VariantType::VECTOR2) && !all_numbers(in, 2, 2)) {
                return wrong_type(p, in, error);
            }
            out = in.to_vector2();
            return true;
        case VariantType::RECT2:
            if (!in.is(VariantType::RECT2) && !all_numbers(in, 4, 4)) {
                return wrong_type(p, in, error);
            }
            out = in.to_rect2();
            return true;
        case VariantType::COLOR:
            if (!in.is(VariantType::COLOR) && !all_numbers(in, 3, 4)) {
                return wrong_type(p, in, error);
            }
            out = in.to_color();
            return true;
        case VariantType::ARRAY:
        case VariantType::DICTIONARY:
            // The container kind must match before its contents are searched, so a list is refused
            // for a dictionary property and the reverse.
            if (!in.is(p.type)) return wrong_type(p, in, error);
            return resolve_tags(in, embedded, out, error);
        case VariantType::BYTES:
            if (!in.is(VariantType::BYTES)) return wrong_type(p, in, error);
            out = in;
            return true;
        case VariantType::OBJECT:
            return decode_object(in, p, embedded, out, error);
    }
    // Reached only by a type value without a case above, since every case returns.
    return wrong_type(p, in, error);
}

bool PropertyDecoder::apply(Object& target, std::string_view name, const Variant& value,
                            const EmbeddedResources* embedded, const std::string& where) {
    // The name may come from file text, so log lines show its printable form while the lookups use
    // it unchanged.
    const std::string shown = ResourcePath::printable(name);
    const PropertyInfo* p = target.class_info().find_property(name);
    std::string error;
    Variant decoded;
    if (!p) {
        // Per-instance properties have no declared type: they take the value as written.
        if (!target.has_property(name)) {
            Log::warning("%s: unknown property '%s' on %s; ignored", where.c_str(), shown.c_str(),
                         target.class_name().c_str());
            return false;
        }
        if (!resolve_tags(value, embedded, decoded, error)) {
            Log::warning("%s: property '%s': %s; ignored", where.c_str(), shown.c_str(),
                         error.c_str());
            return false;
        }
        return target.set(name, decoded);
    }
    // Tested before decoding, so that a value for a read-only property does not cause a resource
    // to be loaded in vain.
    if (!p->set) {
        Log::warning("%s: property '%s' on %s is read-only; ignored", where.c_str(), shown.c_str(),
                     target.class_name().c_str());
        return false;
    }
    // A failed decode returns before the setter runs, so the property keeps its earlier value and
    // the caller can go on with the next field.
    if (!decode(value, *p, embedded, decoded, error)) {
        Log::warning("%s: property '%s' on %s: %s; ignored", where.c_str(), shown.c_str(),
                     target.class_name().c_str(), error.c_str());
        return false;
    }
    // A mismatched object is found by reading the property back after the set. The check needs a
    // non-null decoded object, so that an intended null is not reported, and a getter; without a
    // getter the value counts as set.
    p->set(target, decoded);
    // An object property keeps only objects of its own class; anything else reads back null.
    if (p->type == VariantType::OBJECT && decoded.to_object() && p->get &&
        !p->get(target).to_object()) {
        Log::warning("%s: property '%s' on %s cannot hold a %s; ignored", where.c_str(),
                     shown.c_str(), target.class_name().c_str(),
                     decoded.to_object()->class_name().c_str());
        return false;
    }
    return true;
}

}  // namespace tarvik
