// HapticManager: vibration feedback on handheld devices. It listens to gameplay signals of
// Events, watches the local player's body for jumps and landings, and plays pulses from its
// profile at the strength the player's "haptics" option chooses (off, normal, strong). A weaker
// pulse never cuts into a stronger one that is still running.
//
// One manager runs as a service for the whole game; it joins the group "haptics", through
// which request() reaches it. The vibration goes to the input module's vibrate_handheld.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/math_types.h"
#include "engine/input/input_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/data/data_fwd.h"
#include "game/services/service.h"

namespace tarvik {

class HapticProfile;
class HapticPulse;

class HapticManager : public Service {
    TARVIK_CLASS(HapticManager, Service)

public:
    enum class Intensity : int { OFF = 0, NORMAL = 1, STRONG = 2 };

    static constexpr const char* GROUP = "haptics";
    static constexpr const char* OPTION_KEY = "haptics";
    /// The profile the service loads at start when none was given.
    static constexpr const char* DEFAULT_PROFILE = "resources/haptics/default_profile";
    /// Scaled amplitudes below this are not felt and are dropped.
    static constexpr double MIN_AMPLITUDE = 0.02;
    static constexpr int PREVIEW_MS = 80;
    /// A blast at the falloff distance or beyond is felt at this share of its strength.
    static constexpr double FAR_EXPLOSION_STRENGTH = 0.35;
    static constexpr double ARMOR_HIT_STRENGTH = 0.5;

    HapticManager();
    ~HapticManager() override;
    static void bind(ClassBuilder<HapticManager>& b);

    /// Loads the default profile when none is set and connects the reactions.
    void start(const CommandLine& args) override;

    /// The pulse table; without one nothing vibrates except preview().
    std::shared_ptr<HapticProfile> profile;
    /// px/s: a landing at this fall speed or more gives "player_land".
    double land_min_speed = 240.0;
    /// px/s: a landing at this fall speed or more gives "player_land_hard" instead.
    double land_hard_speed = 420.0;
    /// px/s: leaving the floor while rising at least this fast gives "player_jump".
    double jump_min_speed = 120.0;

    /// Every manager in the tree plays the key; nothing without a tree or with an empty key.
    static void request(SceneGraph* tree, std::string_view key, double strength = 1.0);
    /// The profile's pulse of that key at that strength; nothing without a profile.
    void play(std::string_view key, double strength = 1.0);
    /// One vibration now, then the pulse's repeats on timers that stop while the game is
    /// paused and ignore the time scale.
    void play_pulse(const std::shared_ptr<HapticPulse>& pulse, double strength = 1.0);
    /// The option "haptics" of the world `context` runs in as an intensity (clamped to OFF ..
    /// STRONG; NORMAL without a save there).
    static Intensity current_intensity(const Node* context);
    /// One fixed buzz for the options page, past the profile and the busy rule.
    static void preview(Intensity intensity, SceneGraph& graph);
    static void preview(Intensity intensity, Input& input);

    /// Where vibrations go (the input of the graph it runs in by default); tests give their own.
    void set_input(Input* input) { _input = input; }
    /// A monotonic clock in milliseconds (the graph's by default); tests give a fake one.
    void set_clock(std::function<int64_t()> clock_msec) { _clock = std::move(clock_msec); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;

private:
    void _connect_reactions();
    void _vibrate(int duration_ms, double amplitude);
    int64_t _now_msec() const;
    int _local_slot() const;
    Node* _local_player() const;
    bool _vehicle_felt() const;
    void _on_weapon_fired(int slot, const WeaponData* weapon, int team);
    void _on_explosion(Vector2 position, double radius);
    void _on_armor_changed(int slot, int armor);
    void _on_vehicle_health_changed(int health);

    Input* _input = nullptr;
    std::function<int64_t()> _clock;
    int64_t _busy_until_msec = 0;
    double _busy_amplitude = 0.0;
    bool _was_on_floor = true;
    double _fall_speed = 0.0;
    int _vehicle_health = -1;
    int _armor = 0;
    bool _driving = false;
};

}  // namespace tarvik
