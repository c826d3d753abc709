// AudioServer: a graph's sound mixer. It owns the mix buses ("Master" and, sending into it,
// "Music", "SFX" and "Voice", each with a volume in dB and a mute) and a fixed pool of voices
// that players start sounds on. It is driven by the graph's frame loop: at the start of every
// frame it refills the device's queues (or moves the silent clocks on) and tells players whose
// sound has ended. Without an open AudioDevice it is silent and keeps time all the same.
//
// A start beyond MAX_VOICES steals the voice that started longest ago: its sound stops and its
// player, which hears of it as if stopped, emits no `finished`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_fwd.h"
#include "engine/audio/audio_voice.h"
#include "engine/object/object_fwd.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

class AudioServer : public GraphExtension {
public:
    static constexpr int MAX_VOICES = 32;
    static constexpr const char* MASTER_BUS = "Master";
    static constexpr const char* MUSIC_BUS = "Music";
    static constexpr const char* SFX_BUS = "SFX";
    static constexpr const char* VOICE_BUS = "Voice";

    /// Names a started sound; 0 is none. Ids are never reused.
    using VoiceId = uint64_t;

    struct VoiceRequest {
        double from_seconds = 0.0;
        double volume_db = 0.0;
        double pitch = 1.0;  ///< playback speed, above 0
        int bus = 0;         ///< bus index; an unknown index plays on Master
        bool paused = false;
    };

    explicit AudioServer(SceneGraph& graph);
    ~AudioServer() override;
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    /// The graph's server, made on first use.
    static AudioServer& of(SceneGraph& graph) { return graph.extension<AudioServer>(); }

    /// True while no device is open: sounds keep time but nothing is heard.
    bool is_silent() const;

    // --- buses -----------------------------------------------------------------------------------
    int bus_count() const { return static_cast<int>(_buses.size()); }
    /// Index of the named bus, -1 when there is none.
    int bus_index(std::string_view name) const;
    const AudioBus& bus(int index) const { return _buses[static_cast<size_t>(index)]; }
    /// False (and a warning line) for an unknown bus or a volume that is NaN or +inf; -inf dB
    /// is silence.
    bool set_bus_volume_db(std::string_view name, double volume_db);
    /// The bus's volume; 0 dB for an unknown bus.
    double bus_volume_db(std::string_view name) const;
    /// False (and a warning line) for an unknown bus.
    bool set_bus_mute(std::string_view name, bool mute);
    bool is_bus_mute(std::string_view name) const;
    /// The linear gain a sound on bus `index` gets from its bus and those it sends to; 0 when
    /// any of them is muted.
    double bus_gain(int index) const;

    // --- voices ----------------------------------------------------------------------------------
    /// Starts `stream`; `on_finished` runs from the frame loop when it plays to its end,
    /// unless `owner` is freed first. Steals the oldest voice when all are busy.
    VoiceId start_voice(const AudioStream& stream, const VoiceRequest& request,
                        std::function<void()> on_finished, const Object* owner);
    /// Stops at once, without the finished callback. Unknown or ended ids are ignored.
    void stop_voice(VoiceId id);
    bool is_voice_active(VoiceId id) const;
    /// Seconds into the stream; 0 for an ended voice.
    double voice_position(VoiceId id) const;
    void set_voice_volume(VoiceId id, double volume_db, int bus);
    void set_voice_pitch(VoiceId id, double pitch);
    void set_voice_paused(VoiceId id, bool paused);
    int active_voice_count() const;

    /// Moves every voice on by a frame of `real_delta` seconds (the graph calls it at the
    /// start of each frame), then runs the finished callbacks of the voices that ended.
    void update(double real_delta);

private:
    friend class AudioDevice;

    struct Slot {
        AudioVoice voice;
        VoiceId id = 0;
        uint64_t started = 0;  ///< start order, for stealing the oldest
        double volume_db = 0.0;
        int bus = 0;
        std::function<void()> on_finished;
        uint64_t owner_id = 0;
    };

    /// Gives the slot its voice id (0: free) and keeps the busy mask in step with it, for the
    /// walks that visit busy slots only.
    void _set_id(Slot& slot, VoiceId id);
    /// Calls `visit(slot)` for each busy slot in slot order.
    template <class F>
    void _for_each_busy(F&& visit);

    Slot* _find(VoiceId id);
    const Slot* _find(VoiceId id) const;
    Slot& _free_slot();
    double _voice_gain(const Slot& slot) const;
    void _apply_bus_gains();
    /// The device is closing: every voice stops and lets go of its OpenAL objects.
    void _release_device();

    std::vector<AudioBus> _buses;
    std::array<Slot, MAX_VOICES> _slots;
    /// Bit i: _slots[i] holds a sound. Most frames have few or none, and a walk over every
    /// slot would read 32 cold slots each frame (also on the room server, which plays nothing).
    uint32_t _busy = 0;
    static_assert(MAX_VOICES <= 32, "the busy mask has a bit per slot");
    VoiceId _next_id = 1;
    uint64_t _start_counter = 0;
};

}  // namespace tarvik
