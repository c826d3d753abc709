/*
 * Mixes a graph's sounds by giving each one a slot from a fixed pool and a gain worked out from
 * its own volume and its chain of buses. Callers hold ids, never slots, so an id that outlives its
 * sound simply finds nothing. A slot is busy exactly while its id is not 0, and _busy mirrors that
 * in one bit per slot, so ids are changed only through _set_id(). Each frame update() moves the
 * voices on, frees the ended ones and then runs their callbacks.
 */
#include "engine/audio/audio_server.h"

#include <bit>
#include <cmath>
#include <utility>

#include "engine/audio/audio_db.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/object/object.h"

namespace tarvik {

AudioServer::AudioServer(SceneGraph& graph) {
    // Master has to stay first: index 0 is what unknown buses fall back to, here and in
    // AudioPlayer. Its send of -1 ends the walk in bus_gain(); the other buses send to 0.
    _buses.push_back({MASTER_BUS, 0.0, false, -1});
    _buses.push_back({MUSIC_BUS, 0.0, false, 0});
    _buses.push_back({SFX_BUS, 0.0, false, 0});
    _buses.push_back({VOICE_BUS, 0.0, false, 0});
    AudioDevice::instance()._add_server(this);
    // The graph's signals die with the graph, before its extensions, so this never runs on a
    // destroyed server. Sound follows real time: hit-stop and pause do not slow it.
    graph.process_frame.connect([this, &graph] { update(graph.real_frame_delta()); });
}

AudioServer::~AudioServer() {
    AudioDevice::instance()._remove_server(this);
}

bool AudioServer::is_silent() const {
    return !AudioDevice::instance().is_open();
}

int AudioServer::bus_index(std::string_view name) const {
    for (size_t i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AudioServer::set_bus_volume_db(std::string_view name, double volume_db) {
    const int index = bus_index(name);
    if (index < 0) {
        Log::warning("AudioServer: no bus \"%.*s\"", static_cast<int>(name.size()), name.data());
        return false;
    }
    if (std::isnan(volume_db) || volume_db == INFINITY) {
        Log::warning("AudioServer: bus \"%s\" refuses a volume of %f dB",
                     _buses[static_cast<size_t>(index)].name.c_str(), volume_db);
        return false;
    }
    _buses[static_cast<size_t>(index)].volume_db = volume_db;
    _apply_bus_gains();
    return true;
}

double AudioServer::bus_volume_db(std::string_view name) const {
    const int index = bus_index(name);
    return index < 0 ? 0.0 : _buses[static_cast<size_t>(index)].volume_db;
}

bool AudioServer::set_bus_mute(std::string_view name, bool mute) {
    const int index = bus_index(name);
    if (index < 0) {
        Log::warning("AudioServer: no bus \"%.*s\"", static_cast<int>(name.size()), name.data());
        return false;
    }
    _buses[static_cast<size_t>(index)].mute = mute;
    _apply_bus_gains();
    return true;
}

bool AudioServer::is_bus_mute(std::string_view name) const {
    const int index = bus_index(name);
    return index >= 0 && _buses[static_cast<size_t>(index)].mute;
}

double AudioServer::bus_gain(int index) const {
    if (index < 0 || index >= bus_count()) index = 0;
    double gain = 1.0;
    // Sends always point at an earlier bus, so the walk ends at Master.
    for (int i = index; i >= 0; i = _buses[static_cast<size_t>(i)].send) {
        const AudioBus& bus = _buses[static_cast<size_t>(i)];
        if (bus.mute) return 0.0;
        // Multiplying linear gains adds the decibels: SFX at -6 dB into Master at -4 dB gives the
        // gain of -10 dB.
        gain *= db_to_linear(bus.volume_db);
    }
    return gain;
}

AudioServer::VoiceId AudioServer::start_voice(const AudioStream& stream,
                                              const VoiceRequest& request,
                                              std::function<void()> on_finished,
                                              const Object* owner) {
    Slot& slot = _free_slot();
    // Ids count up from 1, so 0 stays free to mean no voice. Setting one here also marks the slot
    // busy.
    _set_id(slot, _next_id++);
    slot.started = ++_start_counter;
    slot.volume_db = request.volume_db;
    slot.bus = (request.bus >= 0 && request.bus < bus_count()) ? request.bus : 0;
    slot.on_finished = std::move(on_finished);
    // The owner is kept as an instance id, not a pointer, so update() can find out that it was
    // freed without touching it.
    slot.owner_id = owner ? owner->instance_id() : 0;
    // _voice_gain() reads the slot's volume and bus, so both must be set before this call.
    slot.voice.start(stream, request.from_seconds, _voice_gain(slot), request.pitch, request.paused,
                     !is_silent());
    return slot.id;
}

void AudioServer::stop_voice(VoiceId id) {
    if (Slot* slot = _find(id)) {
        slot->voice.stop();
        _set_id(*slot, 0);
        slot->on_finished = nullptr;
    }
}

bool AudioServer::is_voice_active(VoiceId id) const {
    return _find(id) != nullptr;
}

double AudioServer::voice_position(VoiceId id) const {
    const Slot* slot = _find(id);
    return slot ? slot->voice.position_seconds() : 0.0;
}

void AudioServer::set_voice_volume(VoiceId id, double volume_db, int bus) {
    if (Slot* slot = _find(id)) {
        slot->volume_db = volume_db;
        slot->bus = (bus >= 0 && bus < bus_count()) ? bus : 0;
        slot->voice.set_gain(_voice_gain(*slot));
    }
}

void AudioServer::set_voice_pitch(VoiceId id, double pitch) {
    if (Slot* slot = _find(id)) slot->voice.set_pitch(pitch);
}

void AudioServer::set_voice_paused(VoiceId id, bool paused) {
    if (Slot* slot = _find(id)) slot->voice.set_paused(paused);
}

int AudioServer::active_voice_count() const {
    return std::popcount(_busy);
}

void AudioServer::update(double real_delta) {
    // Callbacks run after the pass: a listener may start or stop sounds.
    std::vector<std::pair<uint64_t, std::function<void()>>> finished;
    _for_each_busy([&](Slot& slot) {
        if (!slot.voice.update(real_delta)) return;
        // Freed before its callback runs, so a listener already sees the voice as ended and can be
        // given this very slot for a new sound.
        _set_id(slot, 0);
        if (slot.on_finished) finished.emplace_back(slot.owner_id, std::move(slot.on_finished));
        slot.on_finished = nullptr;
    });
    for (auto& [owner_id, callback] : finished) {
        // Looked up right before each call, because an earlier callback in this list may have
        // freed the owner. An id of 0 means no owner was given, and the callback always runs.
        if (owner_id == 0 || ObjectDB::get(owner_id) != nullptr) callback();
    }
}

void AudioServer::_set_id(Slot& slot, VoiceId id) {
    slot.id = id;
    // The bit number is the slot's index in the array: slot 5 has the mask 0x20.
    const uint32_t bit = uint32_t{1} << static_cast<uint32_t>(&slot - _slots.data());
    _busy = id != 0 ? (_busy | bit) : (_busy & ~bit);
}

template <class F>
void AudioServer::_for_each_busy(F&& visit) {
    // A visit may free its own slot; the walk goes on from the mask it started with.
    for (uint32_t left = _busy; left != 0; left &= left - 1) {
        // The lowest set bit names the slot, and `left &= left - 1` then clears it: a mask of
        // 0b10100 visits slot 2, then slot 4.
        visit(_slots[static_cast<size_t>(std::countr_zero(left))]);
    }
}

AudioServer::Slot* AudioServer::_find(VoiceId id) {
    if (id == 0) return nullptr;
    Slot* found = nullptr;
    _for_each_busy([&](Slot& slot) {
        if (slot.id == id) found = &slot;
    });
    return found;
}

const AudioServer::Slot* AudioServer::_find(VoiceId id) const {
    // The const_cast lets both overloads share one search, which changes no slot.
    return const_cast<AudioServer*>(this)->_find(id);
}

AudioServer::Slot& AudioServer::_free_slot() {
    Slot* oldest = &_slots[0];
    for (Slot& slot : _slots) {
        if (slot.id == 0) return slot;
        if (slot.started < oldest->started) oldest = &slot;
    }
    // Reached only when every slot is busy, paused voices included. The callback is dropped below,
    // so the robbed player hears no end.
    oldest->voice.stop();
    _set_id(*oldest, 0);
    oldest->on_finished = nullptr;
    return *oldest;
}

double AudioServer::_voice_gain(const Slot& slot) const {
    return db_to_linear(slot.volume_db) * bus_gain(slot.bus);
}

void AudioServer::_apply_bus_gains() {
    // Gains are pushed to voices, not read by them, so each change to a bus has to come through
    // here to reach sounds already playing.
    _for_each_busy([this](Slot& slot) { slot.voice.set_gain(_voice_gain(slot)); });
}

void AudioServer::_release_device() {
    // Visits free slots too, not just the busy ones, so that each voice is told to let go of the
    // device.
    for (Slot& slot : _slots) {
        slot.voice.release_device();
        _set_id(slot, 0);
        slot.on_finished = nullptr;
    }
}

}  // namespace tarvik
