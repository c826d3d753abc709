// The class registry: class names, bases, factories by name and typed properties.
// A class describes its properties once, in a static `bind(ClassBuilder<T>&)`; scene files,
// data records, tweens and tests then reach them by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object_fwd.h"
#include "engine/object/variant_cast.h"

namespace tarvik {

enum PropertyFlags : uint32_t {
    PROPERTY_NONE = 0,
    /// Written into scene files when it differs from the class default.
    PROPERTY_STORED = 1u << 0,
    /// A node path relative to the node that holds it (scene files keep it as text).
    PROPERTY_NODE_PATH = 1u << 1,
    /// A resource path (scene files keep it as text; loaders resolve it).
    PROPERTY_RESOURCE_PATH = 1u << 2,
};

struct PropertyInfo {
    std::string name;
    VariantType type = VariantType::NIL;  ///< NIL: any value
    uint32_t flags = PROPERTY_STORED;
    std::function<Variant(const Object&)> get;
    std::function<void(Object&, const Variant&)> set;

    bool stored() const { return (flags & PROPERTY_STORED) != 0; }
};

enum class ClassKind { ENGINE, GAME };

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    /// Creates a fresh instance; empty for abstract classes.
    std::function<std::unique_ptr<Object>()> factory;
    /// Properties declared by this class itself, in declaration order.
    std::vector<PropertyInfo> properties;
    /// True for the game's own classes (registered with ClassKind::GAME).
    bool game_class = false;

    bool is_a(std::string_view other) const;
    /// Searches this class, then its bases.
    const PropertyInfo* find_property(std::string_view property) const;
    /// Base-class properties first, then this class's own.
    std::vector<const PropertyInfo*> all_properties() const;
    /// The value a fresh instance of this class has for the property (nil for abstract
    /// classes and unknown names). Computed once per class by creating one instance.
    const Variant& default_value(std::string_view property) const;

private:
    mutable bool _defaults_ready = false;
    mutable std::map<std::string, Variant, std::less<>> _defaults;
};

template <class T>
class ClassBuilder;

class ClassDB {
public:
    /// Makes a class creatable by name. Registering twice is harmless.
    template <class T>
    static void register_class(ClassKind kind = ClassKind::ENGINE) {
        ClassInfo& info = T::static_class_info();
        info.game_class = kind == ClassKind::GAME;
        add(info);
    }
    static void add(ClassInfo& info);
    static const ClassInfo* find(std::string_view name);
    /// A new instance of the named class, or nullptr (with an error line) when it is unknown
    /// or abstract.
    static std::unique_ptr<Object> create(std::string_view name);
    static std::vector<std::string> class_names();

    /// Builds the description of class T (used by TARVIK_CLASS; runs once per class).
    template <class T, class Base>
    static ClassInfo& make_info(const char* name);
};

/// Declares properties inside `static void bind(ClassBuilder<T>& b)`.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : _info(info) {}

    /// A property backed by a public or accessible data member.
    template <class M>
    ClassBuilder& property(const char* name, M T::*member, uint32_t flags = PROPERTY_STORED) {
        PropertyInfo p;
        p.name = name;
        p.type = variant_cast_t<M>::type;
        p.flags = flags;
        p.get = [member](const Object& o) { return to_variant(static_cast<const T&>(o).*member); };
        p.set = [member](Object& o, const Variant& v) {
            static_cast<T&>(o).*member = from_variant<M>(v);
        };
        _info.properties.push_back(std::move(p));
        return *this;
    }

    /// A property backed by a data member of a part that the class holds by value (the
    /// settings of one of its duties), reached by name as if it were the class's own.
    template <class P, class M>
    ClassBuilder& property(const char* name, P T::*part, M P::*member,
                           uint32_t flags = PROPERTY_STORED) {
        PropertyInfo p;
        p.name = name;
        p.type = variant_cast_t<M>::type;
        p.flags = flags;
        p.get = [part, member](const Object& o) {
            return to_variant((static_cast<const T&>(o).*part).*member);
        };
        p.set = [part, member](Object& o, const Variant& v) {
            (static_cast<T&>(o).*part).*member = from_variant<M>(v);
        };
        _info.properties.push_back(std::move(p));
        return *this;
    }

    /// A property read and written through accessors: `R get() const` and `void set(A)`.
    template <class R, class A>
    ClassBuilder& property(const char* name, R (T::*getter)() const, void (T::*setter)(A),
                           uint32_t flags = PROPERTY_STORED) {
        PropertyInfo p;
        p.name = name;
        p.type = variant_cast_t<R>::type;
        p.flags = flags;
        p.get = [getter](const Object& o) {
            return to_variant((static_cast<const T&>(o).*getter)());
        };
        p.set = [setter](Object& o, const Variant& v) {
            (static_cast<T&>(o).*setter)(from_variant<A>(v));
        };
        _info.properties.push_back(std::move(p));
        return *this;
    }

    /// A read-only computed property (never stored).
    template <class R>
    ClassBuilder& read_only(const char* name, R (T::*getter)() const) {
        PropertyInfo p;
        p.name = name;
        p.type = variant_cast_t<R>::type;
        p.flags = PROPERTY_NONE;
        p.get = [getter](const Object& o) {
            return to_variant((static_cast<const T&>(o).*getter)());
        };
        _info.properties.push_back(std::move(p));
        return *this;
    }

private:
    ClassInfo& _info;
};

template <class T, class Base>
ClassInfo& ClassDB::make_info(const char* name) {
    static ClassInfo info;
    info.name = name;
    info.base = &Base::static_class_info();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.factory = [] { return std::unique_ptr<Object>(new T()); };
    }
    // A class without a bind of its own inherits its base's, which takes a ClassBuilder<Base>
    // and so does not match here: only the class's own properties are added to its info.
    if constexpr (requires(ClassBuilder<T> & b) { T::bind(b); }) {
        ClassBuilder<T> builder(info);
        T::bind(builder);
    }
    return info;
}

}  // namespace tarvik
