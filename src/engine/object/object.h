// Object: the root of every engine and game class. It carries an instance id (the target of weak
// handles), its registered class and typed properties reachable by name through Variant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/class_db.h"

namespace tarvik {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const char* static_class_name() { return "Object"; }
    static ClassInfo& static_class_info();
    virtual const ClassInfo& class_info() const { return static_class_info(); }

    /// Unique for the life of the process, never reused; 0 is never an object's id.
    uint64_t instance_id() const { return _instance_id; }
    const std::string& class_name() const { return class_info().name; }
    /// True when the object's class is `name` or derives from it.
    bool is_class(std::string_view name) const { return class_info().is_a(name); }
    /// True for classes the game registered itself, false for engine classes.
    bool is_game_class() const { return class_info().game_class; }

    /// The property's value, or nil when there is none of that name.
    Variant get(std::string_view name) const;
    /// Sets a property, converting the value to the property's type. An unknown name is
    /// ignored with a warning line; returns whether a property took the value.
    bool set(std::string_view name, const Variant& value);
    bool has_property(std::string_view name) const;
    /// Every property of the class and its bases, base-class properties first.
    std::vector<const PropertyInfo*> property_list() const { return class_info().all_properties(); }

protected:
    /// Hooks for properties that are not registered statically (per-instance extras).
    virtual bool _get_dynamic(std::string_view name, Variant& out) const;
    virtual bool _set_dynamic(std::string_view name, const Variant& value);

private:
    uint64_t _instance_id;
};

/// Every live Object by instance id. Ids hold a slot index and a generation, so lookups are an
/// array access and an id of a freed object never resolves again.
class ObjectDB {
public:
    static uint64_t add(Object* object);
    static void remove(uint64_t id);
    /// The live object with this id, or nullptr. Inline: every Ref asks it, many times a step.
    static Object* get(uint64_t id) {
        const uint64_t index_plus_one = id & SLOT_MASK;
        if (index_plus_one == 0 || index_plus_one > _slot_count) return nullptr;
        const Slot& slot = _slots[index_plus_one - 1];
        if (slot.generation != static_cast<uint32_t>(id >> GENERATION_SHIFT)) return nullptr;
        return slot.object;
    }
    static size_t live_count();

    // The low 32 bits of an id hold the slot index plus one (so no id is 0), the high 32 bits
    // the slot's generation at the time the object took it.
    static constexpr uint64_t SLOT_MASK = 0xffffffffull;
    static constexpr uint32_t GENERATION_SHIFT = 32;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };

private:
    /// The table's slots as get() reads them; add() renews them whenever the table grows.
    static inline const Slot* _slots = nullptr;
    static inline size_t _slot_count = 0;
};

/// Weak handle to an object of class T: null once the object is freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : _id(object ? object->instance_id() : 0) {}  // NOLINT: implicit

    /// The object, or nullptr when it was freed or never set.
    T* get() const { return static_cast<T*>(ObjectDB::get(_id)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool is_valid() const { return get() != nullptr; }
    uint64_t id() const { return _id; }
    void reset() { _id = 0; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(const T* o) const { return _id == (o ? o->instance_id() : 0); }

private:
    uint64_t _id = 0;
};

}  // namespace tarvik

/// Declares a registered class: put it first in the class body.
///   class Player : public Body { TARVIK_CLASS(Player, Body) ... static void
///   bind(ClassBuilder<Player>&); };
#define TARVIK_CLASS(Cls, Base)                                                           \
public:                                                                                   \
    using Super = Base;                                                                   \
    static const char* static_class_name() {                                              \
        return #Cls;                                                                      \
    }                                                                                     \
    static ::tarvik::ClassInfo& static_class_info() {                                     \
        static ::tarvik::ClassInfo& info = ::tarvik::ClassDB::make_info<Cls, Base>(#Cls); \
        return info;                                                                      \
    }                                                                                     \
    const ::tarvik::ClassInfo& class_info() const override {                              \
        return static_class_info();                                                       \
    }                                                                                     \
                                                                                          \
private:
