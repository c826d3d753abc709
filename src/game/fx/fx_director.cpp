/*
 * Connects gameplay signals to visuals: _ready fills the pools and subscribes the handlers, and
 * each handler then works out a position and asks a short-lived Fx for the effects. The handlers
 * keep no state of their own and read the tunable properties at each event, so changed values
 * count from the next one. Player death is the exception to the Fx route, as it emits further
 * signals on Events instead.
 */
#include "game/fx/fx_director.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "game/core/damage.h"
#include "game/core/players.h"
#include "game/fx/fx.h"
#include "game/services/events.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {
// A null node and one that is not a Transformable both fail the cast and give (0, 0), so callers
// need no null check of their own.
Vector2 position_of(Node* node) {
    auto* placed = dynamic_cast<Transformable*>(node);
    return placed != nullptr ? placed->global_position() : Vector2();
}
}  // namespace

void FxDirector::bind(ClassBuilder<FxDirector>& b) {
    b.property("prewarm_scenes", &FxDirector::prewarm_scenes)
        .property("prewarm_count", &FxDirector::prewarm_count)
        .property("popup_offset", &FxDirector::popup_offset)
        .property("show_score_popups", &FxDirector::show_score_popups)
        .property("hit_spark_offset", &FxDirector::hit_spark_offset)
        .property("gib_count", &FxDirector::gib_count)
        .property("gib_color", &FxDirector::gib_color)
        .property("destructible_debris_count", &FxDirector::destructible_debris_count)
        .property("destructible_debris_color", &FxDirector::destructible_debris_color)
        .property("player_death_shake", &FxDirector::player_death_shake)
        .property("player_death_shake_time", &FxDirector::player_death_shake_time)
        .property("player_death_hit_stop", &FxDirector::player_death_hit_stop);
}

void FxDirector::_ready() {
    // Prewarming comes before the Events check, so the pools are filled even when the handlers
    // stay unconnected.
    if (Pools* pools = Services::of(this).pools()) {
        for (const std::string& scene : prewarm_scenes) {
            if (!scene.empty()) pools->prewarm(scene, prewarm_count);
        }
    }
    Events* events = Services::of(this).events();
    if (events == nullptr) {
        Log::warning("FxDirector: no Events service, effects stay off");
        return;
    }
    events->score_added.connect(this, &FxDirector::_on_score_added);
    events->enemy_hit.connect(this, &FxDirector::_on_enemy_hit);
    events->enemy_killed.connect(this, &FxDirector::_on_enemy_killed);
    events->destructible_destroyed.connect(this, &FxDirector::_on_destructible_destroyed);
    events->player_died.connect(this, &FxDirector::_on_player_died);
    events->explosion.connect(this, &FxDirector::_on_explosion);
}

void FxDirector::_on_score_added(int /*slot*/, int points, Vector2 at) {
    // A position of exactly (0, 0) counts as "no place given" and shows no popup; the test has to
    // come before popup_offset is added.
    if (!show_score_popups || at == Vector2()) return;
    Fx(this).popup(at + popup_offset, "+" + std::to_string(points));
}

void FxDirector::_on_enemy_hit(Node* enemy, int type) {
    const auto kind = static_cast<Damage::Type>(type);
    // Sparks belong to direct hits by bullets and lasers; other damage types leave the enemy
    // without them. No direction is passed, so they point straight up.
    if (kind != Damage::Type::BULLET && kind != Damage::Type::LASER) return;
    Fx(this).sparks(position_of(enemy) + hit_spark_offset);
}

void FxDirector::_on_enemy_killed(Node* enemy, const std::string& /*id*/, int type,
                                  int /*points*/) {
    const Vector2 at = position_of(enemy) + hit_spark_offset;
    switch (static_cast<Damage::Type>(type)) {
        case Damage::Type::EXPLOSION:
            // Gibs fly faster than the default debris range of 80 to 200, and the last argument
            // turns the chunks' art off.
            Fx(this).debris(at, gib_count, gib_color, Vector2(100.0f, 240.0f), false);
            Fx(this).smoke(at);
            break;
        case Damage::Type::FIRE:
            Fx(this).smoke(at);
            // The second puff starts 8 pixels above the first, which makes a taller column for a
            // burning enemy.
            Fx(this).smoke(at + Vector2(0.0f, -8.0f));
            break;
        default:
            break;
    }
}

void FxDirector::_on_destructible_destroyed(Node* prop) {
    const Vector2 at = position_of(prop);
    Fx(this).debris(at, destructible_debris_count, destructible_debris_color);
    Fx(this).smoke(at);
}

void FxDirector::_on_player_died(Node* player, int /*type*/) {
    SceneGraph* tree = graph();
    // The shake and hit-stop are for the local player alone; the death of another player, or of a
    // null node, changes nothing here.
    if (tree == nullptr || player == nullptr || Players::local(*tree) != player) return;
    Events* events = Services::of(this).events();
    if (events == nullptr) return;
    // Shaker instances that listen to screen_shake pick this up and scale it by the effects factor
    // themselves, so the raw values are sent.
    events->screen_shake.emit(static_cast<float>(player_death_shake),
                              static_cast<float>(player_death_shake_time));
    events->hit_stop.emit(static_cast<float>(player_death_hit_stop));
}

void FxDirector::_on_explosion(Vector2 at, float radius, int /*team*/) {
    // The muted visual is used because the event already stands for a gameplay blast; an explosion
    // with damage would be a second one. The radius picks the scene, so 20 shows the medium
    // explosion.
    Fx(this).blast_visual(at, radius);
}

}  // namespace tarvik
