/*
 * Chooses and plays the animations of the soldier's legs and torso. The wanted legs name, a
 * temporary override for a respawn or knife swing, the fire pose timer and the torso pose meet in
 * update, which derives both sprites from them. Starting a fire pose only sets the timer and a
 * restart mark; the next update shows it. An override lasts until its animation finishes or the
 * legs are asked for something other than idle or run. The parts have to be found first, as update
 * does nothing without both sprites.
 */
#include "game/player/player_sprites.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "game/player/player.h"
#include "game/player/player_aim.h"
#include "game/weapons/melee_knife.h"

namespace tarvik {
namespace {

constexpr double DEGREES = std::numbers::pi / 180.0;

/// Legs animations that draw the whole body; the torso sprite hides while they play.
constexpr std::array<std::string_view, 7> FULL_BODY_ANIMS = {
    "crouch_walk", "prone", "prone_fire", "dead", "respawn", "knife", "knife_2"};
/// The legs animation swapped for its aiming form while aiming or firing.
constexpr std::string_view CROUCH_WALK = "crouch_walk";
constexpr std::string_view CROUCH_WALK_AIM = "crouch_walk_aim";
constexpr const char* FIRE_SUFFIX = "_fire";

/// Knife swings farther than this from the knife belong to another body.
constexpr float KNIFE_MATCH_DISTANCE = 1.0f;

bool is_full_body(std::string_view name) {
    return std::find(FULL_BODY_ANIMS.begin(), FULL_BODY_ANIMS.end(), name) != FULL_BODY_ANIMS.end();
}

/// Plays `name` from its first frame, also when it is already the current animation.
void restart(AnimatedSprite& sprite, const std::string& name) {
    if (sprite.animation() == name) sprite.set_frame_and_progress(0, 0.0);
    sprite.play(name);
}

}  // namespace

void PlayerSprites::find_parts() {
    legs = _body.get_node_as<Transformable>("Visual/Legs");
    legs_sprite = _body.get_node_as<AnimatedSprite>("Visual/Legs/Sprite");
    torso = _body.get_node_as<Transformable>("Visual/Torso");
    torso_sprite = _body.get_node_as<AnimatedSprite>("Visual/Torso/Sprite");
    // The resting height is kept so that update sets the lift from it each time and repeated lifts
    // do not add up.
    if (torso_sprite != nullptr) _torso_sprite_y = torso_sprite->position().y;
}

std::string PlayerSprites::torso_pose_of(double radians) {
    const double degrees = math::clamp(radians / DEGREES, -90.0, 90.0);
    // Tenths keep the name free of a decimal point: a snapped angle of -22.5 becomes -225 and
    // gives aim_u225, while 45 gives aim_d450. Negative angles point up.
    const int64_t tenths =
        math::round_to_int(PlayerAim::snap_angle(degrees, TORSO_POSE_STEP_DEGREES) * 10.0);
    if (tenths == 0) return TORSO_FORWARD;
    return std::string(tenths < 0 ? "aim_u" : "aim_d") + std::to_string(std::llabs(tenths));
}

void PlayerSprites::play_legs(const std::string& name) {
    legs_anim = name;
    // Idle and run let a swing or respawn play out; any other request ends it at once.
    if (name != "idle" && name != "run") _legs_override.clear();
    update();
}

void PlayerSprites::play_legs_from_start(const std::string& name) {
    if (legs_sprite == nullptr) return;
    // Goes straight to the sprite and leaves legs_anim and the override alone, so the next update
    // still decides by those.
    legs_sprite->play(name);
    legs_sprite->set_frame(0);
}

void PlayerSprites::start_fire_pose() {
    _fire_pose_timer.start(fire_pose_time);
    _fire_restart = true;
}

void PlayerSprites::show_respawn() {
    _fire_pose_timer.stop();
    _legs_override = "respawn";
    update();
}

void PlayerSprites::update() {
    if (_body.replaying || !legs_sprite || !torso_sprite) return;
    const bool firing = _fire_pose_timer.running();
    std::string legs_name = _legs_override.empty() ? legs_anim : _legs_override;
    if (legs_name == "prone" && firing) legs_name = "prone_fire";
    if (legs_name == CROUCH_WALK && (firing || torso_anim != TORSO_FORWARD)) {
        // The aiming form is not among the full-body animations, so the torso shows again over it.
        legs_name = CROUCH_WALK_AIM;
    }
    // The animation's name is compared before it is looked up: most steps change nothing.
    if (legs_sprite->animation() != legs_name || (legs_name == "prone_fire" && _fire_restart)) {
        // A missing animation leaves the legs on what they were playing.
        if (legs_sprite->has_animation(legs_name)) restart(*legs_sprite, legs_name);
    }
    torso_sprite->set_visible(!is_full_body(legs_name));
    const Vector2 at = torso_sprite->position();
    const float lift = legs_name == "run" ? static_cast<float>(run_torso_lift) : 0.0f;
    // y grows downward, so subtracting raises the torso.
    torso_sprite->set_position({at.x, _torso_sprite_y - lift});

    const std::string torso_name = firing ? torso_anim + FIRE_SUFFIX : torso_anim;
    // A second shot during the fire pose keeps the same name, so the mark is what makes it start
    // over from the first frame.
    const bool restart_torso = torso_sprite->animation() != torso_name || (_fire_restart && firing);
    // Without the animation, a pending restart waits for one that has it.
    if ((restart_torso || _fire_restart) && !torso_sprite->has_animation(torso_name)) return;
    if (restart_torso) restart(*torso_sprite, torso_name);
    // Cleared last because the prone_fire legs above and the torso both use the same mark.
    _fire_restart = false;
}

void PlayerSprites::on_legs_finished() {
    // The end of an animation other than the override must not cancel it.
    if (_legs_override.empty() || !legs_sprite || legs_sprite->animation() != _legs_override) {
        return;
    }
    _legs_override.clear();
    update();
}

void PlayerSprites::on_melee_performed(int swing_slot, Vector2 position) {
    const MeleeKnife* knife = _body.knife;
    if (swing_slot != _body.slot || !_body.is_alive() || _body.is_crouching() || !knife) return;
    // The slot alone is not enough: a swing reported 3 px from this knife is ignored.
    if (position.distance_to(knife->global_position()) > KNIFE_MATCH_DISTANCE) return;
    // Flipped before the choice, so successive swings alternate between the two animations.
    _knife_alternate = !_knife_alternate;
    _legs_override = _knife_alternate ? "knife_2" : "knife";
    if (legs_sprite && legs_sprite->has_animation(_legs_override)) {
        // Restarted here because update leaves an animation alone when its name is already
        // playing.
        restart(*legs_sprite, _legs_override);
    }
}

}  // namespace tarvik
