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
        if (!_state) return;
        for (EmitFrame* f = _state->frames; f; f = f->outer) f->signal_gone = true;
    }

    /// Connects a listener; with an owner the connection ends when the owner is freed.
    /// Returns the connection's id (never 0), or 0 for an empty callback.
    ConnectionId connect(Callback callback, const Object* owner = nullptr) {
        if (!callback) return 0;  // nothing to call, so nothing is connected
        const ConnectionId id = detail::next_connection_id();
        if (!_state) _state = std::make_unique<State>();
        _state->slots.push_back({id, owner ? owner->instance_id() : 0, owner != nullptr,
                                 std::make_shared<const Callback>(std::move(callback))});
        return id;
    }
    /// Connects a member function of an object, owned by that object.
    template <class T>
    ConnectionId connect(T* object, void (T::*method)(Args...)) {
        return connect([object, method](Args... args) { (object->*method)(args...); }, object);
    }
    bool disconnect(ConnectionId id) {
        if (!_state) return false;
        for (Slot& s : _state->slots) {
            if (s.id == id && s.callback) {
                s.callback = nullptr;
                _state->dirty = true;
                if (!_state->frames) _state->compact();
                return true;
            }
        }
        return false;
    }
    /// Drops every connection owned by `owner`.
    void disconnect_owner(const Object* owner) {
        if (!owner || !_state) return;
        for (Slot& s : _state->slots) {
            if (s.owned && s.owner_id == owner->instance_id()) {
                s.callback = nullptr;
                _state->dirty = true;
            }
        }
        if (!_state->frames) _state->compact();
    }
    void disconnect_all() {
        if (!_state) return;
        for (Slot& s : _state->slots) s.callback = nullptr;
        _state->dirty = true;
        if (!_state->frames) _state->compact();
    }
    bool is_connected(ConnectionId id) const {
        if (!_state) return false;
        for (const Slot& s : _state->slots) {
            if (s.id == id) return s.callback && _owner_alive(s);
        }
        return false;
    }
    /// Number of live connections.
    size_t connection_count() const {
        size_t n = 0;
        if (!_state) return n;
        for (const Slot& s : _state->slots) n += (s.callback && _owner_alive(s)) ? 1 : 0;
        return n;
    }
    /// Live connections in connection order, with their owners.
    std::vector<ListenerInfo> listeners() const {
        std::vector<ListenerInfo> out;
        if (!_state) return out;
        for (const Slot& s : _state->slots) {
            if (s.callback && _owner_alive(s)) out.push_back({s.id, s.owner_id});
        }
        return out;
    }

    /// Calls every live listener, in connection order, before returning.
    void emit(Args... args) {
        if (!_state) return;
        State& state = *_state;  // lives as long as the signal; frame.signal_gone tells
        EmitFrame frame(state);
        const size_t count = state.slots.size();  // listeners added meanwhile wait
        for (size_t i = 0; i < count; ++i) {
            if (!state.slots[i].callback) continue;
            if (!_owner_alive(state.slots[i])) {
                state.slots[i].callback = nullptr;
                state.dirty = true;
                continue;
            }
            // Held while it runs: the listener may disconnect itself or grow the vector.
            const std::shared_ptr<const Callback> callback = state.slots[i].callback;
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
    struct EmitFrame;

    static bool _owner_alive(const Slot& s) {
        return !s.owned || ObjectDB::get(s.owner_id) != nullptr;
    }

    /// Most signals of most nodes never get a listener: their state is made on first connect,
    /// so an unused signal costs one pointer.
    struct State {
        std::vector<Slot> slots;
        EmitFrame* frames = nullptr;
        bool dirty = false;

        void compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.callback || !_owner_alive(s); });
            dirty = false;
        }
    };

    /// One running emission; emissions nest when a listener emits the same signal again.
    /// Slots are compacted only when the outermost one ends, so indices stay valid meanwhile.
    struct EmitFrame {
        explicit EmitFrame(State& s) : state(s), outer(s.frames) { s.frames = this; }
        ~EmitFrame() {
            if (signal_gone) return;
            state.frames = outer;
            if (!outer && state.dirty) state.compact();
        }
        EmitFrame(const EmitFrame&) = delete;
        EmitFrame& operator=(const EmitFrame&) = delete;

        State& state;
        EmitFrame* outer;
        bool signal_gone = false;
    };

    std::unique_ptr<State> _state;
};

}  // namespace tarvik
