// InputAction: one named action of the input map: its bindings, its dead zone, and which
// inputs hold it down right now (a key and a stick may hold the same action at once; it is
// released when the last of them lets go). The edge stamps say in which physics step and which
// frame it last went down and up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_binding.h"

namespace tarvik {

struct InputAction {
    /// What holds an action: a key, a pad's button, one half of a pad's axis, or a synthetic
    /// press (action_press).
    struct Source {
        enum class Kind : uint8_t { KEY, GAMEPAD_BUTTON, GAMEPAD_AXIS, SYNTHETIC };
        Kind kind = Kind::SYNTHETIC;
        int device = 0;
        int code = 0;
        int direction = 0;
        bool operator==(const Source&) const = default;
    };
    struct Hold {
        Source source;
        float raw_strength = 0.0f;  ///< as the device reports it, 0..1
        float strength = 0.0f;      ///< past the dead zone, rescaled to 0..1
    };

    std::string name;
    float dead_zone = 0.5f;
    std::vector<InputBinding> bindings;
    std::vector<Hold> holds;

    /// Step and frame numbers of the last press and release; 0 is never.
    uint64_t pressed_physics_tick = 0;
    uint64_t pressed_frame = 0;
    uint64_t released_physics_tick = 0;
    uint64_t released_frame = 0;

    bool is_pressed() const { return !holds.empty(); }

    /// Adds or updates a hold.
    void hold(const Source& source, float raw_strength, float strength) {
        for (Hold& h : holds) {
            if (h.source == source) {
                h.raw_strength = raw_strength;
                h.strength = strength;
                return;
            }
        }
        holds.push_back({source, raw_strength, strength});
    }
    void let_go(const Source& source) {
        std::erase_if(holds, [&](const Hold& h) { return h.source == source; });
    }

    float raw_strength() const {
        float best = 0.0f;
        for (const Hold& h : holds) best = std::max(best, h.raw_strength);
        return best;
    }
    float strength() const {
        float best = 0.0f;
        for (const Hold& h : holds) best = std::max(best, h.strength);
        return best;
    }

    /// A raw strength past the dead zone rescaled so the edge of the zone is 0 and full is 1.
    float rescaled(float raw) const {
        if (dead_zone >= 1.0f) return raw >= 1.0f ? 1.0f : 0.0f;
        return std::clamp((raw - dead_zone) / (1.0f - dead_zone), 0.0f, 1.0f);
    }
};

}  // namespace tarvik
