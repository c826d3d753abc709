/*
 * Keeps one process-wide table from class name to ClassInfo and answers questions about a class by
 * following its base pointers up to the root. Registration stores pointers to descriptions built
 * elsewhere. Lookup, creation and listing by name all go through that table, while property
 * searches and defaults need only the ClassInfo itself. Defaults are read from a sample object on
 * first request and then kept, so a class's properties must be bound before anyone asks for one.
 */
#include "engine/object/class_db.h"

#include "engine/core/log.h"
#include "engine/object/object.h"

namespace tarvik {

namespace {

using Registry = std::map<std::string, ClassInfo*, std::less<>>;

// The root class is always known, so every chain of bases ends in a registered class.
Registry& registry() {
    static Registry* instance = [] {
        auto* r = new Registry();
        // Inserted directly, because add() calls registry() and would re-enter this initialiser.
        ClassInfo& root = Object::static_class_info();
        r->emplace(root.name, &root);
        return r;
    }();
    return *instance;
}

}  // namespace

bool ClassInfo::is_a(std::string_view other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c->name == other) return true;
    }
    return false;
}

const PropertyInfo* ClassInfo::find_property(std::string_view property) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const PropertyInfo& p : c->properties) {
            // The nearest class wins. The pointer leads into that class's properties vector, so
            // adding a property there can invalidate it.
            if (p.name == property) return &p;
        }
    }
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::all_properties() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);

    std::vector<const PropertyInfo*> out;
    // The chain was gathered from derived to base, so it is read backwards. With a base declaring
    // a, b and a subclass declaring b, c, the result is a, the subclass's b, c.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const PropertyInfo& p : (*it)->properties) {
            // A subclass that declares a base's property again takes over the base's place.
            bool replaced = false;
            for (const PropertyInfo*& existing : out) {
                if (existing->name == p.name) {
                    existing = &p;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) out.push_back(&p);
        }
    }
    return out;
}

const Variant& ClassInfo::default_value(std::string_view property) const {
    static const Variant nil;
    if (!_defaults_ready) {
        // Set first: a constructor that asks for its own class's defaults must not recurse.
        _defaults_ready = true;
        std::unique_ptr<Object> sample = factory ? factory() : nullptr;
        if (sample) {
            for (const PropertyInfo* p : all_properties()) {
                // The values are kept by name, since the sample is destroyed at the end of this
                // block.
                if (p->get) _defaults.insert_or_assign(p->name, p->get(*sample));
            }
        }
    }
    const auto it = _defaults.find(property);
    return it == _defaults.end() ? nil : it->second;
}

void ClassDB::add(ClassInfo& info) {
    Registry& r = registry();
    const auto it = r.find(info.name);
    if (it == r.end()) {
        // Only the pointer is stored, so info must outlive every later lookup.
        r.emplace(info.name, &info);
    } else if (it->second != &info) {
        Log::error("ClassDB: class '%s' is already registered; keeping the first",
                   info.name.c_str());
    }
}

const ClassInfo* ClassDB::find(std::string_view name) {
    const Registry& r = registry();
    const auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::unique_ptr<Object> ClassDB::create(std::string_view name) {
    const ClassInfo* info = find(name);
    if (!info) {
        Log::error("ClassDB: unknown class '%s'", std::string(name).c_str());
        return nullptr;
    }
    if (!info->factory) {
        Log::error("ClassDB: unknown class '%s' (abstract classes cannot be created)",
                   info->name.c_str());
        return nullptr;
    }
    return info->factory();
}

std::vector<std::string> ClassDB::class_names() {
    std::vector<std::string> names;
    for (const auto& entry : registry()) names.push_back(entry.first);
    return names;
}

}  // namespace tarvik
