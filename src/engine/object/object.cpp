/*
 * Gives every Object an id for as long as it lives and serves its properties by name. The
 * constructor takes a slot in a shared table and the destructor gives it back, raising the slot's
 * generation so that earlier ids stop matching. Property access tries the registered properties of
 * the class first and falls back to the virtual hooks for names not found there.
 */
#include "engine/object/object.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/object_resolver.h"

namespace tarvik {

namespace {

using ObjectSlot = ObjectDB::Slot;

struct ObjectTable {
    std::vector<ObjectSlot> slots;
    std::vector<uint32_t> free_slots;  // reused last-in first-out
    size_t live = 0;
};

constexpr ObjectResolver RESOLVER{
    [](uint64_t id) { return ObjectDB::get(id); },
    [](const Object& object) { return object.instance_id(); },
    [](const Object& object) { return object.class_name(); },
};

// Never destroyed: objects held by statics may still unregister while the program exits.
ObjectTable& table() {
    static ObjectTable* instance = [] {
        // From the first object on, a Variant's handles resolve through this table.
        ObjectResolver::install(&RESOLVER);
        return new ObjectTable();
    }();
    return *instance;
}

// Index 0 at generation 0 gives id 1; index 4 at generation 2 gives (2 << 32) | 5 = 8589934597.
uint64_t make_id(uint32_t index, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << ObjectDB::GENERATION_SHIFT) |
           (uint64_t{index} + 1);
}

// Built by hand because ClassDB::make_info needs a base class. The base pointer stays null, which
// is what ends every walk up the chain.
ClassInfo make_root_info() {
    ClassInfo root;
    root.name = Object::static_class_name();
    root.factory = [] { return std::make_unique<Object>(); };
    return root;
}

}  // namespace

uint64_t ObjectDB::add(Object* object) {
    ObjectTable& t = table();
    uint32_t index;
    if (!t.free_slots.empty()) {
        index = t.free_slots.back();
        t.free_slots.pop_back();
    } else {
        if (t.slots.size() >= ObjectDB::SLOT_MASK) {
            Log::error("ObjectDB: out of object slots");
            // The object still exists, but with id 0 it resolves to nothing, and remove() ignores
            // it later.
            return 0;
        }
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // emplace_back may move the slots, so the pointer and count that get() reads are renewed
        // at once. Reusing a free slot moves nothing and skips this.
        _slots = t.slots.data();
        _slot_count = t.slots.size();
    }
    ObjectSlot& slot = t.slots[index];
    slot.object = object;
    ++t.live;
    return make_id(index, slot.generation);
}

void ObjectDB::remove(uint64_t id) {
    ObjectTable& t = table();
    const uint64_t index_plus_one = id & ObjectDB::SLOT_MASK;
    if (index_plus_one == 0 || index_plus_one > t.slots.size()) return;
    const auto index = static_cast<uint32_t>(index_plus_one - 1);
    ObjectSlot& slot = t.slots[index];
    // A second removal, or an id from an earlier owner of the slot, must not evict the present
    // one.
    if (!slot.object || slot.generation != static_cast<uint32_t>(id >> ObjectDB::GENERATION_SHIFT))
        return;
    slot.object = nullptr;
    --t.live;
    // A slot whose generation would wrap is retired, so an old id can never name a new object.
    if (slot.generation == std::numeric_limits<uint32_t>::max()) return;
    // After id 1 is removed, slot 0 holds generation 1, so its next object gets id 4294967297 and
    // the old id fails the comparison in get().
    ++slot.generation;
    t.free_slots.push_back(index);
}

size_t ObjectDB::live_count() {
    return table().live;
}

Object::Object() : _instance_id(ObjectDB::add(this)) {}

// Runs after the derived destructors, so the id still resolves while they work.
Object::~Object() {
    ObjectDB::remove(_instance_id);
}

ClassInfo& Object::static_class_info() {
    static ClassInfo info = make_root_info();
    return info;
}

Variant Object::get(std::string_view name) const {
    if (const PropertyInfo* p = class_info().find_property(name)) {
        // A registered property without a getter gives nil and does not fall through to the hook.
        return p->get ? p->get(*this) : Variant();
    }
    Variant out;
    if (_get_dynamic(name, out)) return out;
    return {};
}

bool Object::set(std::string_view name, const Variant& value) {
    if (const PropertyInfo* p = class_info().find_property(name)) {
        if (!p->set) {
            Log::warning("Object: property '%s' on %s is read-only", p->name.c_str(),
                         class_name().c_str());
            return false;
        }
        p->set(*this, value);
        // True means the setter was called, not that the stored value changed.
        return true;
    }
    if (_set_dynamic(name, value)) return true;
    Log::warning("Object: unknown property '%s' on %s", std::string(name).c_str(),
                 class_name().c_str());
    return false;
}

bool Object::has_property(std::string_view name) const {
    if (class_info().find_property(name)) return true;
    Variant scratch;
    return _get_dynamic(name, scratch);
}

bool Object::_get_dynamic(std::string_view, Variant&) const {
    return false;
}

bool Object::_set_dynamic(std::string_view, const Variant&) {
    return false;
}

}  // namespace tarvik
