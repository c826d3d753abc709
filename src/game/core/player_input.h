// PlayerInput: what a player body asks of its controls (stick, held buttons, buttons pressed
// this step), answered either live from the named input actions or from packed 24-bit input
// frames that the network carries and prediction replays. The same body code thus runs for
// the local player, a remote player on the room server and a replayed tick.
//
// Frame layout: bits 0-5 buttons (Bit), 6-7 unused, 8-15 horizontal axis and 16-23 vertical
// axis (positive down), each a signed byte -127..127 standing for -1..1.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/input_action_id.h"
#include "engine/input/input_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class PlayerInput {
public:
    enum Bit : uint32_t {
        UP = 1,
        DOWN = 2,
        JUMP = 4,
        FIRE = 8,
        GRENADE = 16,
        VEHICLE_EXIT = 32,
    };
    static constexpr int AXIS_X_SHIFT = 8;
    static constexpr int AXIS_Y_SHIFT = 16;
    static constexpr uint32_t BUTTONS_MASK = 255;
    static constexpr uint32_t FRAME_MASK = 0xFFFFFF;

    /// A live reader of `input` (by default the input of the graph `node` runs in; a neutral
    /// frame reader while it runs in none), which must outlive it.
    static std::shared_ptr<PlayerInput> from_input_map(const Node& node);
    static std::shared_ptr<PlayerInput> from_input_map(const Input& input);
    /// A frame reader whose current and previous frames are both `frame`, so nothing counts as
    /// pressed in its first step.
    static std::shared_ptr<PlayerInput> from_frame(uint32_t frame = 0);

    /// The frame of the input actions as they are now (of the graph `node` runs in; 0 while it
    /// runs in none).
    static uint32_t sample_input_map(const Node& node);
    static uint32_t sample_input_map(const Input& input);
    /// Packs the low 8 bits of `buttons` and two axes (clamped to -1..1) into a frame.
    static uint32_t encode(uint32_t buttons, float axis_x, float axis_y);
    /// The axis at `shift` (8 or 16) of a frame, within -1..1.
    static float decode_axis(uint32_t frame, int shift);

    /// The current frame becomes the previous one and `frame` the current one (once a step).
    void advance(uint32_t frame);
    /// Live: the input actions sampled now; frame reader: its current frame.
    uint32_t current_frame() const;
    bool is_live() const { return _input != nullptr; }

    float move_axis() const;  ///< -1..1, positive right
    float aim_axis() const;   ///< -1..1, positive down
    bool up() const;
    bool down() const;
    bool jump() const;
    bool fire() const;
    bool grenade() const;
    bool vehicle_exit() const;
    bool jump_just() const;
    bool fire_just() const;
    bool grenade_just() const;
    bool vehicle_exit_just() const;

    explicit PlayerInput(const Input* live, uint32_t frame = 0);

private:
    bool _held(Bit bit, InputActionId action) const;
    bool _just(Bit bit, InputActionId action) const;

    const Input* _input = nullptr;  ///< set for a live reader
    uint32_t _frame = 0;
    uint32_t _previous = 0;
};

}  // namespace tarvik
