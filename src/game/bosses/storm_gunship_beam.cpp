/*
 * Runs the beam attack through the hooks inherited from MachineBossAttack: the telegraph looks up
 * the hitbox and the line and draws the warning, the act turns the hitbox on and steers the
 * gunship, and the end switches both off. The references found in the telegraph are shared by the
 * later hooks, so the telegraph has to come first. During the act the gunship moves before
 * _update_beam recomputes the geometry from the hitbox's world position. A scene without the
 * hitbox, line or flare loses that piece and the attack still runs its time.
 */
#include "game/bosses/storm_gunship_beam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/line.h"
#include "game/bosses/machine_boss.h"
#include "game/components/hitbox_component.h"
#include "game/core/ticks.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

StormGunshipBeam::StormGunshipBeam() = default;
StormGunshipBeam::~StormGunshipBeam() = default;

void StormGunshipBeam::bind(ClassBuilder<StormGunshipBeam>& b) {
    b.property("beam", &StormGunshipBeam::beam)
        .property("beam_line", &StormGunshipBeam::beam_line)
        .property("beam_time", &StormGunshipBeam::beam_time)
        .property("track_speed", &StormGunshipBeam::track_speed)
        .property("warn_color", &StormGunshipBeam::warn_color)
        .property("beam_color", &StormGunshipBeam::beam_color)
        .property("warn_width", &StormGunshipBeam::warn_width)
        .property("beam_width", &StormGunshipBeam::beam_width);
}

void StormGunshipBeam::_on_telegraph(double /*duration*/) {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return;
    // Looked up anew for each attack, since the paths are properties. Everything later in the
    // attack, the flare included, goes through these two references.
    _beam = gunship->get_node_as<HitboxComponent>(beam);
    _line = gunship->get_node_as<Line>(beam_line);
    if (_beam) _beam->active = false;
    if (Line* line = _line.get()) {
        line->width = warn_width;
        line->set_visible(true);
    }
    gunship->play_sfx("boss_beam_charge");
    _show_flare("charge");
    // Places the line at once, so it does not show with the points of an earlier beam until the
    // first telegraph step.
    _update_beam(true);
}

void StormGunshipBeam::_telegraph_tick(double /*delta*/) {
    // The gunship holds still while it warns, so the line marks where the beam will fall.
    _update_beam(true);
}

void StormGunshipBeam::_on_act() {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return;
    // The rectangle already has its size and place here, because _update_beam fits it during the
    // warning too.
    if (_beam) _beam->active = true;
    if (Line* line = _line.get()) {
        // Width and color are set once for the whole act: _update_beam changes the color only
        // while warning.
        line->width = beam_width;
        line->color = beam_color;
    }
    if (Events* events = Services::of(this).events()) {
        events->screen_shake.emit(static_cast<float>(SHAKE_PX), static_cast<float>(beam_time));
    }
    gunship->play_sfx("boss_beam_fire");
    _show_flare("fire");
}

bool StormGunshipBeam::_act_tick(double delta) {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return true;
    // Tracking goes first: the line's points are computed from world positions, so an update
    // before the move would leave them a step behind the gunship.
    _track_player(delta);
    _update_beam(false);
    // With a period of 0.15 s and a window of 0.02 s, puffs leave at stage times 0 to 0.02, 0.15
    // to 0.17 and so on. One puff leaves per step inside the window, so the step length decides
    // how many a period gets.
    if (std::fmod(stage_time, DUST_PERIOD) < DUST_WINDOW) {
        const float x = _beam ? _beam->global_position().x : gunship->global_position().x;
        gunship->smoke({x, static_cast<float>(gunship->ground_y) - DUST_LIFT}, DUST_RADIUS);
    }
    // Stage time sums step lengths, which may fall a hair short of a whole number of steps.
    return stage_time + TICK_TOLERANCE / TICKS_PER_SECOND >= beam_time;
}

void StormGunshipBeam::_on_end() {
    if (_beam) _beam->active = false;
    if (_line) _line->set_visible(false);
    _show_flare("");
}

// The flare is searched for below the hitbox on every call, so no reference to it is kept. Without
// a hitbox or a flare nothing happens.
void StormGunshipBeam::_show_flare(const char* animation) {
    HitboxComponent* hitbox = _beam.get();
    auto* flare = hitbox != nullptr ? hitbox->get_node_as<AnimatedSprite>(FLARE) : nullptr;
    if (flare == nullptr) return;
    flare->set_visible(animation[0] != '\0');
    if (flare->is_visible()) flare->play(animation);
}

// Relies on _act_tick having checked boss() just before. With no player the gunship stays where it
// is and the beam burns on in place.
void StormGunshipBeam::_track_player(double delta) {
    MachineBoss* gunship = boss();
    Transformable* player = gunship->get_player();
    if (player == nullptr) return;
    const double left = gunship->arena_left() + TRACK_EDGE;
    const double right = gunship->arena_right() - TRACK_EDGE;
    // In an arena from 0 to 400 the goal stays within 40 to 360, so a player at 390 gives 360. In
    // one only 60 wide the limits cross (40 and 20), which std::clamp does not allow, so the goal
    // is their middle, 30.
    const double goal = left <= right ? std::clamp<double>(player->global_position().x, left, right)
                                      : (left + right) / 2.0;
    Vector2 at = gunship->global_position();
    // The step is capped by speed, so a player can outrun the beam: 55 px/s over 3 s covers at
    // most 165 px.
    at.x =
        math::move_toward(at.x, static_cast<float>(goal), static_cast<float>(track_speed * delta));
    gunship->set_global_position(at);
}

void StormGunshipBeam::_update_beam(bool warning) {
    HitboxComponent* hitbox = _beam.get();
    if (hitbox == nullptr) return;
    MachineBoss* gunship = boss();
    const Vector2 top = hitbox->global_position();
    const float floor_y = static_cast<float>(gunship->ground_y);
    // y grows downward. A top at 60 over a floor at 200 gives 140; a top at 196 gives 8 instead of
    // 4. The minimum also keeps the size positive if the top sinks below the floor.
    const float height = std::max(floor_y - top.y, MIN_HEIGHT);
    for (const auto& child : hitbox->children()) {
        auto* shape = dynamic_cast<Collider*>(child.get());
        // Only rectangles directly below the hitbox are fitted; other children keep their shape.
        if (shape == nullptr || shape->shape().kind != ShapeKind::RECTANGLE) continue;
        shape->set_size({beam_width, height});
        // A rectangle is placed by its center, so half the height puts its upper edge at the
        // hitbox's origin: a height of 140 is centered 70 below it.
        shape->set_position({0.0f, height / 2.0f});
    }
    Line* line = _line.get();
    if (line == nullptr) return;
    // Its points are world positions, wherever the line hangs.
    line->points = {line->to_local(top), line->to_local({top.x, floor_y})};
    // Each 0.12 s blink period shows warn_color for its first 0.06 s and WARN_ALTERNATE for the
    // rest.
    if (warning) {
        line->color = std::fmod(stage_time, WARN_BLINK_PERIOD) < WARN_BLINK_PERIOD / 2.0
                          ? warn_color
                          : WARN_ALTERNATE;
    }
}

}  // namespace tarvik
