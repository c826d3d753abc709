#include "game/net/net_relayed_events.h"

#include "engine/core/log.h"
#include "game/net/event_relay.h"
#include "game/net/net.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_event_list.h"
#include "game/net/net_registry.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

/// The first record an event's arguments name that is not one of the game's packaged records,
/// or null when they name none such.
const Variant* foreign_record(const Array& args) {
    for (const Variant& value : args) {
        if (!value.is(VariantType::DICTIONARY)) continue;
        const Variant* path = value.as_dictionary().find(NetProtocol::RESOURCE_KEY);
        if (path == nullptr) continue;
        if (!path->is(VariantType::STRING) || !NetAllowList::is_record_path(path->as_string()))
            return path;
    }
    return nullptr;
}

/// A room of a newer release may name a weapon this one lacks on every shot: the first few are
/// said, the rest pass quietly.
constexpr int FOREIGN_RECORD_LINES = 8;

/// The arguments decoded for this client, or false when the event must be dropped.
bool decode_event(const NetEventList::Event& event, const NetRegistry& registry, Array& out) {
    static int foreign_lines = 0;
    if (foreign_lines < FOREIGN_RECORD_LINES && foreign_record(event.args) != nullptr) {
        ++foreign_lines;
        Log::warning(
            "NetRelayedEvents: %s names a record this game does not have; it is passed "
            "on as null",
            event.name.c_str());
    }
    // A record this client lacks is handed on as null, which a listener takes as no record,
    // so the shot, the pickup or the change of weapon is still seen; an argument naming a node
    // this client does not hold drops the whole event, rather than handing a listener the
    // wrong node or none.
    return EventRelay::decode_args(event.args, registry, out);
}

}  // namespace

void NetRelayedEvents::apply_event(const Node& context, const Variant& message,
                                   const NetRegistry& registry, int own_slot) {
    const std::optional<NetEventList::Event> event = NetEventList::read_event(message);
    if (!event) return;
    if (EventRelay::is_local_predicted(event->name, event->args, own_slot)) return;
    Array args;
    if (!decode_event(*event, registry, args)) return;
    Events* events = Services::of(&context).events();
    if (events == nullptr) return;
    EventRelay::emit_local(events->table(), event->name, args);
    if (event->name == "level_completed") {
        if (GameState* state = Services::of(&context).game_state()) state->end_level();
    }
}

void NetRelayedEvents::apply_audio(const Node& context, const Variant& message, int own_slot) {
    const std::optional<NetEventList::Audio> audio = NetEventList::read_audio(message);
    if (!audio) return;
    if (audio->slot_tag >= 0 && audio->slot_tag == own_slot) return;
    AudioManager* sound = Services::of(&context).audio_manager();
    if (sound == nullptr) return;
    const Array& a = audio->args;
    if (audio->method == "play_sfx") {
        sound->play_sfx(a[0].as_string(), a[1].to_float(), a[2].to_float());
    } else if (audio->method == "play_voice") {
        sound->play_voice(a[0].as_string());
    } else if (audio->method == "play_music") {
        sound->play_music(a[0].as_string(), a[1].to_float());
    } else if (audio->method == "stop_music") {
        sound->stop_music(a[0].to_float());
    }
}

void NetRelayedEvents::apply_custom(const Node& context, const Variant& message,
                                    const NetRegistry& registry) {
    const std::optional<NetEventList::Event> event = NetEventList::read_custom(message);
    if (!event) return;
    Array args;
    if (!decode_event(*event, registry, args)) return;
    if (Net* net = Net::of(&context)) net->net_event.emit(event->name, args);
}

}  // namespace tarvik
