// Variant: the one dynamic value type of the engine. Properties by name, scene files, data
// records, signal reflection and the network all move values through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math_types.h"

namespace tarvik {

class Object;
class Variant;
class Dictionary;

using Array = std::vector<Variant>;
using Bytes = std::vector<uint8_t>;

/// A weak handle to an Object: its instance id. Resolves to null once the object is gone.
struct ObjectHandle {
    uint64_t id = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

/// Deep-copying box, so recursive containers can live inside the variant by value.
template <class T>
class Box {
public:
    Box() : _ptr(std::make_unique<T>()) {}
    Box(T value) : _ptr(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit by design
    Box(const Box& o) : _ptr(std::make_unique<T>(*o._ptr)) {}
    Box(Box&& o) noexcept : _ptr(std::move(o._ptr)) {}
    Box& operator=(const Box& o) {
        if (this != &o) _ptr = std::make_unique<T>(*o._ptr);
        return *this;
    }
    Box& operator=(Box&& o) noexcept {
        _ptr = std::move(o._ptr);
        return *this;
    }
    T& operator*() { return *_ptr; }
    const T& operator*() const { return *_ptr; }
    T* operator->() { return _ptr.get(); }
    const T* operator->() const { return _ptr.get(); }

private:
    std::unique_ptr<T> _ptr;
};

enum class VariantType : uint8_t {
    NIL = 0,
    BOOL,
    INT,
    FLOAT,
    STRING,
    VECTOR2,
    RECT2,
    COLOR,
    ARRAY,
    DICTIONARY,
    BYTES,
    OBJECT,
};
const char* variant_type_name(VariantType type);

class Variant {
public:
    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : _v(v) {}
    Variant(int v) : _v(static_cast<int64_t>(v)) {}
    Variant(unsigned v) : _v(static_cast<int64_t>(v)) {}
    Variant(long v) : _v(static_cast<int64_t>(v)) {}
    Variant(long long v) : _v(static_cast<int64_t>(v)) {}
    Variant(unsigned long v) : _v(static_cast<int64_t>(v)) {}
    Variant(unsigned long long v) : _v(static_cast<int64_t>(v)) {}
    Variant(float v) : _v(static_cast<double>(v)) {}
    Variant(double v) : _v(v) {}
    Variant(const char* v) : _v(std::string(v)) {}
    Variant(std::string v) : _v(std::move(v)) {}
    Variant(std::string_view v) : _v(std::string(v)) {}
    Variant(Vector2 v) : _v(v) {}
    Variant(Rect2 v) : _v(v) {}
    Variant(Color v) : _v(v) {}
    Variant(Array v);
    Variant(Dictionary v);
    Variant(Bytes v);
    Variant(ObjectHandle v) : _v(v) {}
    /// Stores a weak handle to the object (an OBJECT value with id 0 for nullptr).
    Variant(const Object* object);

    VariantType type() const { return static_cast<VariantType>(_v.index()); }
    bool is_nil() const { return type() == VariantType::NIL; }
    bool is(VariantType t) const { return type() == t; }
    bool is_number() const { return type() == VariantType::INT || type() == VariantType::FLOAT; }

    // Conversions. They never fail: a value of another type converts the way a scripting
    // language would (a number from a numeric string, truth from a number, text of anything),
    // and what cannot convert gives the type's zero.
    bool to_bool() const;
    int64_t to_int() const;  ///< reals are cut toward zero; text holding a number gives it
    double to_float() const;
    std::string to_string() const;  ///< text form for display and logs
    Vector2 to_vector2() const;
    Rect2 to_rect2() const;
    Color to_color() const;
    Array to_array() const;
    Dictionary to_dictionary() const;
    Bytes to_bytes() const;
    ObjectHandle to_handle() const;
    /// The live object the handle names, or nullptr when it is freed or the value is not one.
    Object* to_object() const;

    // Direct access to the stored alternative; only valid when type() matches.
    const std::string& as_string() const { return std::get<std::string>(_v); }
    const Array& as_array() const { return *std::get<Box<Array>>(_v); }
    Array& as_array() { return *std::get<Box<Array>>(_v); }
    const Dictionary& as_dictionary() const { return *std::get<Box<Dictionary>>(_v); }
    Dictionary& as_dictionary() { return *std::get<Box<Dictionary>>(_v); }
    const Bytes& as_bytes() const { return *std::get<Box<Bytes>>(_v); }

    /// Strict equality: same type and same value (1 != 1.0, arrays compared element-wise).
    /// Reals compare by value except that NaN equals NaN, so a value always equals its copy
    /// and can serve as a dictionary key; 0.0 and -0.0 are equal.
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }
    /// A hash consistent with operator== and identical on every platform (not std::hash).
    uint64_t hash() const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Rect2, Color,
                 Box<Array>, Box<Dictionary>, Box<Bytes>, ObjectHandle>
        _v;
};

/// Dictionary keyed by Variant that keeps insertion order (iteration, JSON and bytes follow it).
class Dictionary {
public:
    using Entry = std::pair<Variant, Variant>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool has(const Variant& key) const { return find(key) != nullptr; }
    /// The value under `key`, or `fallback` when absent.
    Variant get(const Variant& key, const Variant& fallback = {}) const;
    /// Inserts or replaces; a replaced key keeps its place in the order.
    void set(const Variant& key, Variant value);
    /// Adds the entry only when `key` is absent; returns false (changing nothing) otherwise.
    bool insert(Variant key, Variant value);
    /// Value for `key`, inserted as nil when missing.
    Variant& operator[](const Variant& key);
    void reserve(size_t entries) { _entries.reserve(entries); }
    bool erase(const Variant& key);
    void clear();
    const Variant* find(const Variant& key) const;
    Variant* find(const Variant& key);
    Array keys() const;
    Array values() const;

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    // Mutable iteration could change keys behind the index, so it is rebuilt on next use.
    auto begin() {
        _index_stale = true;
        return _entries.begin();
    }
    auto end() {
        _index_stale = true;
        return _entries.end();
    }

    /// Same entries in the same order.
    bool operator==(const Dictionary& o) const { return _entries == o._entries; }

private:
    static constexpr size_t NOT_FOUND = static_cast<size_t>(-1);
    size_t locate(const Variant& key) const;
    void refresh_index();
    void rebuild_index();
    void index_entry(size_t entry);

    std::vector<Entry> _entries;
    // Large dictionaries (decoded snapshots, data tables) keep an open-addressed table of
    // entry positions + 1 (0 = empty slot) so lookups stay O(1); small ones scan.
    std::vector<uint32_t> _index;
    bool _index_stale = false;
};

}  // namespace tarvik
