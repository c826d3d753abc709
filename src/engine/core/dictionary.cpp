/*
 * Keeps entries in insertion order and, once there are enough of them, a hash index beside them
 * with linear probing. An index slot holds an entry's position plus one, and 0 means empty. Calls
 * that may change the dictionary refresh a stale index first; const lookups leave it alone and
 * scan the entries instead.
 */
#include <bit>

#include "engine/core/variant.h"

namespace tarvik {

namespace {
// Below this many entries a scan beats hashing; at or above it the index is kept.
constexpr size_t INDEXED_FROM = 16;
}  // namespace

// When a key is repeated, the last value wins but the first one's place is kept.
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.first, e.second);
}

Variant Dictionary::get(const Variant& key, const Variant& fallback) const {
    const Variant* found = find(key);
    return found ? *found : fallback;
}

void Dictionary::set(const Variant& key, Variant value) {
    (*this)[key] = std::move(value);
}

// Adds an absent key with a default value, so use find or get merely to look. The reference may
// not survive a later insertion or erase.
Variant& Dictionary::operator[](const Variant& key) {
    refresh_index();
    const size_t at = locate(key);
    if (at != NOT_FOUND) return _entries[at].second;
    _entries.emplace_back(key, Variant());
    index_entry(_entries.size() - 1);
    return _entries.back().second;
}

// Unlike set, leaves the value of an existing key as it was.
bool Dictionary::insert(Variant key, Variant value) {
    refresh_index();
    if (locate(key) != NOT_FOUND) return false;
    _entries.emplace_back(std::move(key), std::move(value));
    index_entry(_entries.size() - 1);
    return true;
}

bool Dictionary::erase(const Variant& key) {
    refresh_index();
    const size_t at = locate(key);
    if (at == NOT_FOUND) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
    // Every later entry moved down one place; erasing is O(n) anyway, so rebuild.
    rebuild_index();
    return true;
}

void Dictionary::clear() {
    _entries.clear();
    _index.clear();
    _index_stale = false;
}

const Variant* Dictionary::find(const Variant& key) const {
    const size_t at = locate(key);
    return at != NOT_FOUND ? &_entries[at].second : nullptr;
}

Variant* Dictionary::find(const Variant& key) {
    refresh_index();
    const size_t at = locate(key);
    return at != NOT_FOUND ? &_entries[at].second : nullptr;
}

Array Dictionary::keys() const {
    Array out;
    out.reserve(_entries.size());
    for (const Entry& e : _entries) out.push_back(e.first);
    return out;
}

Array Dictionary::values() const {
    Array out;
    out.reserve(_entries.size());
    for (const Entry& e : _entries) out.push_back(e.second);
    return out;
}

size_t Dictionary::locate(const Variant& key) const {
    if (_index.empty() || _index_stale) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].first == key) return i;
        }
        return NOT_FOUND;
    }
    const size_t mask = _index.size() - 1;
    // The index size is a power of two, so the mask wraps the probe around. An empty slot ends the
    // search, which is why the index must never fill up.
    for (size_t slot = key.hash() & mask;; slot = (slot + 1) & mask) {
        const uint32_t stored = _index[slot];
        if (stored == 0) return NOT_FOUND;
        if (_entries[stored - 1].first == key) return stored - 1;
    }
}

void Dictionary::refresh_index() {
    if (_index_stale) rebuild_index();
}

void Dictionary::rebuild_index() {
    _index_stale = false;
    _index.clear();
    // Leaves the index empty, which makes locate scan; a dictionary that shrinks from 16 entries
    // to 15 drops its index here.
    if (_entries.size() < INDEXED_FROM) return;
    // At most half full, so probes stay short and there is always an empty slot.
    _index.assign(std::bit_ceil(_entries.size() * 2), 0);
    const size_t mask = _index.size() - 1;
    for (size_t i = 0; i < _entries.size(); ++i) {
        size_t slot = _entries[i].first.hash() & mask;
        while (_index[slot] != 0) slot = (slot + 1) & mask;
        // Keys are already unique, so the first free slot will do without comparing.
        _index[slot] = static_cast<uint32_t>(i + 1);
    }
}

void Dictionary::index_entry(size_t entry) {
    // The entry is already in the list and counted. 16 entries get 32 slots; the 17th makes 34 >
    // 32, and the rebuild gives 64.
    if (_index.empty() || _entries.size() * 2 > _index.size()) {
        if (_entries.size() >= INDEXED_FROM) rebuild_index();
        return;
    }
    const size_t mask = _index.size() - 1;
    size_t slot = _entries[entry].first.hash() & mask;
    while (_index[slot] != 0) slot = (slot + 1) & mask;
    _index[slot] = static_cast<uint32_t>(entry + 1);
}

}  // namespace tarvik
