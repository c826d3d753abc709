/*
 * Carries bus signals across the network in both directions of the translation. On the server
 * listen() hooks the listed signals to a sink, and encode_args() swaps objects for small marker
 * dictionaries that can travel. On a client decode_args() turns the markers back into nodes and
 * records, and emit_local() checks name, count and kinds before the local bus sees anything. The
 * class keeps no state: bus, registry and sink come from the caller.
 */
#include "game/net/event_relay.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/object/object.h"
#include "engine/resource/resource.h"
#include "engine/scene/node.h"
#include "engine/signal/signal_table.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/net/net_registry.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

template <size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

/// The one entry of a marker dictionary, or null.
const Variant* marker(const Variant& value, const char* key) {
    // Exactly one entry is required, so a dictionary with more keys passes through as ordinary
    // data even if it holds the marker key.
    if (!value.is(VariantType::DICTIONARY) || value.as_dictionary().size() != 1) return nullptr;
    return value.as_dictionary().find(key);
}

/// Whether a decoded argument may be handed to a parameter of the declared kind.
bool fits(VariantType declared, const Variant& value) {
    switch (declared) {
        case VariantType::NIL:
            // A parameter declared NIL takes a value of any kind.
            return true;
        case VariantType::FLOAT:
            // Whole numbers are accepted for a FLOAT parameter too, so 3 fits where 3.0 is
            // declared.
            return value.is_number();
        case VariantType::OBJECT:
            // A record that is not packaged here arrives as null.
            return value.is(VariantType::OBJECT) || value.is_nil();
        default:
            return value.type() == declared;
    }
}

}  // namespace

bool EventRelay::is_relayed(std::string_view name) {
    return listed(RELAYED, name);
}

void EventRelay::listen(SignalTable& bus, const Sink& sink, const Object* owner) {
    for (const SignalInfo& info : bus.signals()) {
        if (!is_relayed(info.name)) continue;
        if (info.arg_count > MAX_ARGS) {
            Log::warning("EventRelay: %s has %d arguments, not relayed", info.name.c_str(),
                         info.arg_count);
            continue;
        }
        // The handler receives only the arguments, so the signal's name is copied into the lambda;
        // the sink is copied as well and may go out of scope after this call.
        bus.connect(
            info.name, [sink, name = info.name](const Array& args) { sink(name, args); }, owner);
    }
}

Variant EventRelay::encode_value(const Variant& value, const NetRegistry& registry) {
    if (!value.is(VariantType::OBJECT)) return value;
    Object* object = value.to_object();
    if (auto* node = dynamic_cast<Node*>(object)) {
        return Dictionary{{NetProtocol::NODE_KEY, int64_t{registry.id_of(node)}}};
    }
    if (auto* record = dynamic_cast<Resource*>(object)) {
        return Dictionary{{NetProtocol::RESOURCE_KEY, record->path()}};
    }
    // Null keeps the argument's place, so the count still matches the declaration at the other
    // end.
    return Variant();
}

Array EventRelay::encode_args(const Array& args, const NetRegistry& registry) {
    Array out;
    out.reserve(args.size());
    for (const Variant& value : args) out.push_back(encode_value(value, registry));
    return out;
}

// On failure `out` may already hold the arguments before the unknown node, so its content must not
// be used after a false.
bool EventRelay::decode_args(const Array& args, const NetRegistry& registry, Array& out) {
    for (const Variant& value : args) {
        if (const Variant* id = marker(value, NetProtocol::NODE_KEY)) {
            // Type and range are tested before the id is narrowed to int for the lookup.
            Node* node = id->is(VariantType::INT) && NetProtocol::is_net_id(id->to_int())
                             ? registry.node_of(static_cast<int>(id->to_int()))
                             : nullptr;
            if (node == nullptr) return false;
            out.emplace_back(node);
        } else if (const Variant* path = marker(value, NetProtocol::RESOURCE_KEY)) {
            // Only packaged records may be named from the wire; anything else reads as null.
            std::shared_ptr<WeaponData> record =
                path->is(VariantType::STRING) && WeaponRecords::is_known(path->as_string())
                    ? WeaponRecords::find(path->as_string())
                    : nullptr;
            out.push_back(record ? Variant(static_cast<const Object*>(record.get())) : Variant());
        } else {
            out.push_back(value);
        }
    }
    return true;
}

bool EventRelay::is_local_predicted(std::string_view name, const Array& args, int own_slot) {
    // The emptiness test has to come before args[0] is read. For own_slot 1, "weapon_fired" with
    // first argument 1 is a match; with 0 it is the partner's shot and is not.
    return listed(LOCAL_PREDICTED, name) && !args.empty() && args[0].is(VariantType::INT) &&
           args[0].to_int() == own_slot;
}

bool EventRelay::emit_local(SignalTable& bus, std::string_view name, const Array& args) {
    // The list is asked first, so a signal that exists on the bus but is not relayed is refused
    // like an unknown one.
    const SignalInfo* info = is_relayed(name) ? bus.find(name) : nullptr;
    if (info == nullptr) {
        // A string_view need not end in a zero byte, hence the explicit length; the cap of 64
        // keeps a long name from filling the log.
        Log::warning("EventRelay: %.*s is not a relayed signal, dropped",
                     static_cast<int>(std::min<size_t>(name.size(), 64)), name.data());
        return false;
    }
    bool ok = static_cast<int>(args.size()) == info->arg_count;
    // The loop runs only when the count matched, which keeps i within the declared argument types,
    // and it stops at the first misfit.
    for (size_t i = 0; ok && i < args.size(); ++i) ok = fits(info->arg_types[i], args[i]);
    if (!ok) {
        Log::warning("EventRelay: %s with arguments of the wrong count or kind, dropped",
                     info->name.c_str());
        return false;
    }
    return bus.emit(name, args);
}

}  // namespace tarvik
