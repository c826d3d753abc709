/*
 * Holds the screen at lock_x until no enemy or spawner is left in the stretch before it. A
 * player's entry locks the zone and turns on the physics step, which recounts at intervals; the
 * first count of zero clears the zone, stops the step and tells the rest of the game through
 * Events.
 */
#include "game/level/go_zone.h"

#include <algorithm>

#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

float x_of(const Node* node) {
    const auto* t = dynamic_cast<const Transformable*>(node);
    // A node without a position counts as standing at x 0.
    return t ? t->global_position().x : 0.0f;
}

}  // namespace

void GoZone::bind(ClassBuilder<GoZone>& b) {
    b.property("lock_offset", &GoZone::lock_offset)
        .property("arena_width", &GoZone::arena_width)
        .property("min_lock_time", &GoZone::min_lock_time)
        .property("check_interval", &GoZone::check_interval);
}

double GoZone::lock_x() const {
    return global_position().x + lock_offset;
}

int GoZone::count_remaining_enemies() const {
    SceneGraph* tree = graph();
    if (!tree) return 0;
    const double right = lock_x();
    double left = right - arena_width;
    if (const CameraFrame* frame = CameraFrame::find(*tree)) {
        // Whatever is left behind the view does not hold the zone: with lock_x 1000 and a width of
        // 480 the stretch starts at 520, but a frame edge at 600 moves that to 600.
        left = std::max(left, static_cast<double>(frame->left_edge()));
    }
    const auto inside = [&](const Node* node) {
        const double x = x_of(node);
        return x >= left && x <= right;
    };
    int count = 0;
    for (Node* enemy : tree->nodes_in_group(ENEMY_GROUP)) {
        if (inside(enemy)) ++count;
    }
    for (Node* spawner : tree->nodes_in_group(SPAWNER_GROUP)) {
        // A spawner linked to this zone holds it wherever it stands.
        const bool linked =
            spawner->has_property("go_zone") && spawner->get("go_zone").to_object() == this;
        // One test for both reasons, so a linked spawner that also stands inside counts once.
        if (linked || inside(spawner)) ++count;
    }
    return count;
}

void GoZone::_on_player_entered(Node* /*player*/) {
    if (is_locked || is_cleared) return;
    is_locked = true;
    _since_lock = 0.0;
    set_physics_process(true);
    if (Events* events = Services::of(this).events()) {
        events->go_zone_locked.emit(this, static_cast<float>(lock_x()));
    }
}

void GoZone::_physics_process(double delta) {
    if (!is_locked) return;
    _since_lock += delta;
    _to_next_count -= delta;
    // The countdown is not reset at the lock, so the first count comes on the first step at or
    // after min_lock_time, the next ones every check_interval.
    if (_to_next_count > 0.0 || _since_lock < min_lock_time) return;
    _to_next_count = check_interval;
    ++_counts;
    if (count_remaining_enemies() > 0) return;
    is_locked = false;
    // is_cleared is set before the signals go out and makes _on_player_entered return early, so
    // the zone does not lock again.
    is_cleared = true;
    set_physics_process(false);
    const Services& services = Services::of(this);
    if (Events* events = services.events()) {
        events->go_zone_cleared.emit(this);
        events->announce.emit("GO");
    }
    if (AudioManager* audio = services.audio_manager()) audio->play_voice("go");
}

}  // namespace tarvik
