/*
 * Serves calls made by signal name by passing them to a type-erased binding around the typed
 * signal. The name index gives one position, valid in both the info list and the binding list.
 * Connecting, disconnecting, emitting and listing resolve names through _binding, which logs
 * unknown ones, so callers just return their own failure value.
 */
#include "engine/signal/signal_table.h"

#include "engine/core/log.h"

namespace tarvik {

void SignalTable::_add(SignalInfo info, std::unique_ptr<BindingBase> binding) {
    if (_index.count(info.name) != 0) {
        Log::error("SignalTable: signal '%s' is declared twice", info.name.c_str());
        return;
    }
    // The size is read before the pushes, so it is the slot both lists fill next.
    _index.emplace(info.name, _infos.size());
    _infos.push_back(std::move(info));
    _bindings.push_back(std::move(binding));
}

// The pointer goes into _infos, so a later declare may invalidate it.
const SignalInfo* SignalTable::find(std::string_view name) const {
    const auto it = _index.find(name);
    return it == _index.end() ? nullptr : &_infos[it->second];
}

SignalTable::BindingBase* SignalTable::_binding(std::string_view name,
                                                const char* operation) const {
    const auto it = _index.find(name);
    if (it == _index.end()) {
        Log::error("SignalTable: cannot %s unknown signal '%s'", operation,
                   std::string(name).c_str());
        return nullptr;
    }
    return _bindings[it->second].get();
}

ConnectionId SignalTable::connect(std::string_view name, Listener listener, const Object* owner) {
    BindingBase* binding = _binding(name, "connect to");
    if (!binding) return 0;
    // Checked here because the binding wraps the listener in a lambda, which Signal::connect would
    // never see as empty.
    if (!listener) {
        Log::error("SignalTable: empty listener for %s", std::string(name).c_str());
        return 0;
    }
    return binding->connect(std::move(listener), owner);
}

bool SignalTable::disconnect(std::string_view name, ConnectionId id) {
    BindingBase* binding = _binding(name, "disconnect from");
    return binding && binding->disconnect(id);
}

bool SignalTable::emit(std::string_view name, const Array& args) {
    BindingBase* binding = _binding(name, "emit");
    if (!binding) return false;
    const SignalInfo& info = *find(name);
    // The binding reads args by declared position, so the count must match first.
    if (static_cast<size_t>(info.arg_count) != args.size()) {
        Log::error("SignalTable: %s expects %d arguments, got %d", info.name.c_str(),
                   info.arg_count, static_cast<int>(args.size()));
        return false;
    }
    const int bad = binding->emit(args);
    // Arguments are checked before emission, so no listener has run; 1 means the second argument.
    if (bad >= 0) {
        Log::error("SignalTable: %s argument %d names no live object of the declared class",
                   info.name.c_str(), bad);
        return false;
    }
    return true;
}

std::vector<ListenerInfo> SignalTable::listeners(std::string_view name) const {
    const BindingBase* binding = _binding(name, "list listeners of");
    return binding ? binding->listeners() : std::vector<ListenerInfo>{};
}

}  // namespace tarvik
