// Signal<Args...>: a list of listeners called in connection order. A connection may be owned by
// an object; it is dropped once that object is freed. Listeners may connect and disconnect
// while the signal is being emitted: a listener removed during an emission is not called
// afterwards, and one added during it is first called by the next emission.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object/object.h"

namespace tarvik {

using ConnectionId = uint64_t;

/// Who a connection belongs to and how to reach it, for listing listeners.
struct ListenerInfo {
    ConnectionId id = 0;
    uint64_t owner_id = 0;  ///< instance id of the owning object, 0 for none
    Object* owner() const { return ObjectDB::get(owner_id); }
};

namespace detail {
ConnectionId next_connection_id();
}

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Connects a listener; with an owner the connection ends when the owner is freed.
    ConnectionId connect(Callback callback, const Object* owner = nullptr) {
        const ConnectionId id = detail::next_connection_id();
        _slots.push_back({id, owner ? owner->instance_id() : 0, owner != nullptr, std::move(callback)});
        return id;
    }
    /// Connects a member function of an object, owned by that object.
    template <class T>
    ConnectionId connect(T* object, void (T::*method)(Args...)) {
        return connect([object, method](Args... args) { (object->*method)(args...); }, object);
    }
    bool disconnect(ConnectionId id) {
        for (Slot& s : _slots) {
            if (s.id == id && s.callback) {
                s.callback = nullptr;
                _dirty = true;
                if (_emitting == 0) _compact();
                return true;
            }
        }
        return false;
    }
    /// Drops every connection owned by `owner`.
    void disconnect_owner(const Object* owner) {
        if (!owner) return;
        for (Slot& s : _slots) {
            if (s.owned && s.owner_id == owner->instance_id()) {
                s.callback = nullptr;
                _dirty = true;
            }
        }
        if (_emitting == 0) _compact();
    }
    void disconnect_all() {
        for (Slot& s : _slots) s.callback = nullptr;
        _dirty = true;
        if (_emitting == 0) _compact();
    }
    bool is_connected(ConnectionId id) const {
        for (const Slot& s : _slots) {
            if (s.id == id) return s.callback && _owner_alive(s);
        }
        return false;
    }
    /// Number of live connections.
    size_t connection_count() const {
        size_t n = 0;
        for (const Slot& s : _slots) n += (s.callback && _owner_alive(s)) ? 1 : 0;
        return n;
    }
    std::vector<ListenerInfo> listeners() const {
        std::vector<ListenerInfo> out;
        for (const Slot& s : _slots) {
            if (s.callback && _owner_alive(s)) out.push_back({s.id, s.owner_id});
        }
        return out;
    }

    /// Calls every live listener, in connection order, before returning.
    void emit(Args... args) {
        const size_t count = _slots.size();  // listeners added meanwhile wait for the next emit
        ++_emitting;
        for (size_t i = 0; i < count; ++i) {
            if (!_slots[i].callback) continue;
            if (!_owner_alive(_slots[i])) {
                _slots[i].callback = nullptr;
                _dirty = true;
                continue;
            }
            // A copy: the listener may disconnect itself (or grow the vector) while it runs.
            Callback callback = _slots[i].callback;
            callback(args...);
        }
        --_emitting;
        if (_emitting == 0 && _dirty) _compact();
    }
    void operator()(Args... args) { emit(std::forward<Args>(args)...); }

private:
    struct Slot {
        ConnectionId id;
        uint64_t owner_id;
        bool owned;
        Callback callback;
    };

    static bool _owner_alive(const Slot& s) { return !s.owned || ObjectDB::get(s.owner_id) != nullptr; }
    void _compact() {
        std::erase_if(_slots, [](const Slot& s) { return !s.callback || !_owner_alive(s); });
        _dirty = false;
    }

    std::vector<Slot> _slots;
    int _emitting = 0;
    bool _dirty = false;
};

}  // namespace tarvik
