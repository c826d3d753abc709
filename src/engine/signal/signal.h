// Signal<Args...>: a list of listeners called in connection order. A connection may be owned by
// an object; it is dropped once that object is freed. Listeners may connect and disconnect
// while the signal is being emitted: a listener removed during an emission is not called
// afterwards, and one added during it is first called by the next emission.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
    /// A signal may be destroyed by one of its own listeners; the emission then stops there.
    ~Signal() {
        for (EmitFrame* f = _frames; f; f = f->outer) f->signal_gone = true;
    }

    /// Connects a listener; with an owner the connection ends when the owner is freed.
    /// Returns the connection's id (never 0), or 0 for an empty callback.
    ConnectionId connect(Callback callback, const Object* owner = nullptr) {
        if (!callback) return 0;  // nothing to call, so nothing is connected
        const ConnectionId id = detail::next_connection_id();
        _slots.push_back({id, owner ? owner->instance_id() : 0, owner != nullptr,
                          std::make_shared<const Callback>(std::move(callback))});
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
                if (!_frames) _compact();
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
        if (!_frames) _compact();
    }
    void disconnect_all() {
        for (Slot& s : _slots) s.callback = nullptr;
        _dirty = true;
        if (!_frames) _compact();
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
    /// Live connections in connection order, with their owners.
    std::vector<ListenerInfo> listeners() const {
        std::vector<ListenerInfo> out;
        for (const Slot& s : _slots) {
            if (s.callback && _owner_alive(s)) out.push_back({s.id, s.owner_id});
        }
        return out;
    }

    /// Calls every live listener, in connection order, before returning.
    void emit(Args... args) {
        EmitFrame frame(*this);
        const size_t count = _slots.size();  // listeners added meanwhile wait for the next emit
        for (size_t i = 0; i < count; ++i) {
            if (!_slots[i].callback) continue;
            if (!_owner_alive(_slots[i])) {
                _slots[i].callback = nullptr;
                _dirty = true;
                continue;
            }
            // Held while it runs: the listener may disconnect itself or grow the vector.
            const std::shared_ptr<const Callback> callback = _slots[i].callback;
            (*callback)(args...);
            if (frame.signal_gone) return;
        }
    }
    void operator()(Args... args) { emit(std::forward<Args>(args)...); }

private:
    struct Slot {
        ConnectionId id;
        uint64_t owner_id;
        bool owned;
        std::shared_ptr<const Callback> callback;
    };

    /// One running emission; emissions nest when a listener emits the same signal again.
    /// Slots are compacted only when the outermost one ends, so indices stay valid meanwhile.
    struct EmitFrame {
        explicit EmitFrame(Signal& s) : signal(s), outer(s._frames) { s._frames = this; }
        ~EmitFrame() {
            if (signal_gone) return;
            signal._frames = outer;
            if (!outer && signal._dirty) signal._compact();
        }
        EmitFrame(const EmitFrame&) = delete;
        EmitFrame& operator=(const EmitFrame&) = delete;

        Signal& signal;
        EmitFrame* outer;
        bool signal_gone = false;
    };

    static bool _owner_alive(const Slot& s) {
        return !s.owned || ObjectDB::get(s.owner_id) != nullptr;
    }
    void _compact() {
        std::erase_if(_slots, [](const Slot& s) { return !s.callback || !_owner_alive(s); });
        _dirty = false;
    }

    std::vector<Slot> _slots;
    EmitFrame* _frames = nullptr;
    bool _dirty = false;
};

}  // namespace tarvik
