/*
 * Drives the tank between its shots. Each step first applies gravity, counts down the cooldown and
 * lowers the barrel toward rest, whether or not a player is seen; then it brakes without a target
 * or rolls toward one. Aim is entered only with the cooldown over and the player seen within
 * attack range, and it hands the next cooldown back through the enter message.
 */
#include "game/enemies/tank_advance.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/enemies/enemy.h"
#include "game/enemies/tank_data.h"

namespace tarvik {

void TankAdvance::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    // Aim sends the record's attack cooldown under this key; an entry without it waits
    // DEFAULT_COOLDOWN.
    _cooldown.start(msg.get(COOLDOWN_KEY, DEFAULT_COOLDOWN).to_float());
    e->show_telegraph(false);
}

void TankAdvance::_jiggle_tracks() {
    Enemy* e = enemy();
    Transformable* tracks = _tracks.get(*e, TRACKS_PATH);
    if (tracks == nullptr) return;
    // The rest height is read once, before the first shift, and each offset is taken from it, so
    // the shifts do not add up.
    if (!_tracks_known) {
        _tracks_rest_y = tracks->position().y;
        _tracks_known = true;
    }
    bool up = false;
    if (std::abs(e->velocity().x) > 1.0f && e->graph() != nullptr) {
        // Steps rather than the wall clock: a replayed run draws the same jiggle.
        const int64_t ms = static_cast<int64_t>(e->graph()->physics_tick_count()) * 1000 /
                           SceneGraph::PHYSICS_TICKS_PER_SECOND;
        // Alternate 80 ms slots lift the tracks by one pixel: 100 ms falls in slot 1, down; 170 ms
        // in slot 2, up.
        up = (ms / TRACK_JIGGLE_MS) % 2 == 0;
    }
    tracks->set_position({tracks->position().x, _tracks_rest_y - (up ? 1.0f : 0.0f)});
}

void TankAdvance::physics_update(double delta) {
    Enemy* e = enemy();
    const TankData* d = tank_data();
    if (e == nullptr || !e->data) return;
    e->apply_gravity(delta);
    _cooldown.advance(delta);
    const double rest = d != nullptr ? d->rest_elevation_degrees : 0.0;
    set_elevation(math::move_toward(static_cast<float>(elevation()), static_cast<float>(rest),
                                    static_cast<float>(REST_TURN_DEGREES * delta)));
    const auto brake = static_cast<float>(BRAKE * delta);
    if (e->get_player() == nullptr || !e->can_see_player()) {
        _move_horizontally(math::move_toward(e->velocity().x, 0.0f, brake));
        _jiggle_tracks();
        return;
    }
    e->face_player();
    const double dist = std::abs(e->to_player().x);
    const double preferred = d != nullptr ? d->preferred_distance : 0.0;
    const bool blocked = e->is_on_wall() || at_ledge();
    // A preferred_distance well above attack_range would stop the tank where it cannot aim until
    // the player comes closer.
    const float wanted = dist > preferred && !blocked ? static_cast<float>(e->data->move_speed) *
                                                            static_cast<float>(e->facing)
                                                      : 0.0f;
    // The same limit governs speeding up and braking: at 200 px/s², reaching 60 px/s takes 0.3 s.
    _move_horizontally(math::move_toward(e->velocity().x, wanted, brake));
    _jiggle_tracks();
    if (!_cooldown.running() && dist <= e->data->attack_range) machine()->transition_to(AIM);
}

}  // namespace tarvik
