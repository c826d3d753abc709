/*
 * Turns each effect request into a pooled node: _spawn looks up the pools through the context node
 * and takes a scene from them, then the caller casts the result to the type it needs and sets it
 * up. Without pools, or when the scene's root is of another type, nothing is set up and methods
 * that return a node return null. Only debris keeps state between calls, a random generator stored
 * on the scene graph.
 */
#include "game/fx/fx.h"

#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/fx/debris.h"
#include "game/fx/explosion.h"
#include "game/fx/explosion_chain.h"
#include "game/fx/score_popup.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

/// The debris fan's generator, one per world so that worlds side by side stay apart.
struct DebrisFanRng : GraphExtension {
    explicit DebrisFanRng(SceneGraph& /*graph*/) {}
    Rng rng{0xde6215};
};

}  // namespace

const char* Fx::explosion_scene(Size size) {
    switch (size) {
        case Size::SMALL:
            return EXPLOSION_SMALL;
        case Size::BIG:
            return EXPLOSION_BIG;
        case Size::MEDIUM:
            break;
    }
    return EXPLOSION_MEDIUM;
}

Fx::Size Fx::size_for_radius(double radius) {
    // Tests must run from large to small, since a radius of 50 passes both: 40 gives BIG, 39.9
    // MEDIUM and 17.9 SMALL.
    if (radius >= 40.0) return Size::BIG;
    if (radius >= 18.0) return Size::MEDIUM;
    return Size::SMALL;
}

Node* Fx::_spawn(const char* scene, Vector2 at) const {
    Pools* pools = Services::of(_context).pools();
    return pools != nullptr ? pools->spawn(scene, at) : nullptr;
}

Explosion* Fx::blast_visual(Vector2 at, double radius) const {
    auto* blast = dynamic_cast<Explosion*>(_spawn(explosion_scene(size_for_radius(radius)), at));
    if (blast != nullptr) blast->feedback_muted = true;
    return blast;
}

Explosion* Fx::explosion(Vector2 at, Size size, int damage, Damage::Team team) const {
    auto* blast = dynamic_cast<Explosion*>(_spawn(explosion_scene(size), at));
    // With zero or negative damage the explosion keeps whatever damage it has, and team goes
    // unused.
    if (blast != nullptr && damage > 0) blast->set_damage(damage, team);
    return blast;
}

ExplosionChain* Fx::chain(Vector2 at, Vector2 area, int count, double interval) const {
    auto* chain = dynamic_cast<ExplosionChain*>(_spawn(EXPLOSION_CHAIN, at));
    if (chain != nullptr) chain->configure(area, count, interval);
    return chain;
}

void Fx::smoke(Vector2 at) const {
    _spawn(SMOKE, at);
}

void Fx::sparks(Vector2 at, Vector2 direction) const {
    auto* node = dynamic_cast<Transformable*>(_spawn(SPARKS, at));
    if (node == nullptr) return;
    // atan2 of (0, 0) would give angle 0, which points right, so the zero vector is replaced by up
    // first.
    const Vector2 aim = direction == Vector2() ? Vector2(0.0f, -1.0f) : direction;
    node->set_rotation(std::atan2(aim.y, aim.x));
}

void Fx::debris(Vector2 at, int count, Color tint, Vector2 speed, bool use_art) const {
    SceneGraph* graph = _context != nullptr ? _context->graph() : nullptr;
    if (graph == nullptr) return;
    // Rounds halves away from zero: 7 chunks at a factor of 0.5 make 3.5, so 4 fly. A count or
    // factor of 0 throws none.
    const auto chunks =
        static_cast<int>(std::lround(count * GameFeel::current_effects_scale(_context)));
    Rng& rng = graph->extension<DebrisFanRng>().rng;
    for (int i = 0; i < chunks; ++i) {
        auto* chunk = dynamic_cast<Debris*>(_spawn(DEBRIS, at));
        if (chunk == nullptr) continue;
        // The angle runs from -162 to -18 degrees; y grows downwards, so the negative sine sends
        // each chunk up, at least 18 degrees off the horizontal. speed holds the lowest and
        // highest launch speed, not a direction.
        const float angle = rng.randf_range(-0.9f, -0.1f) * std::numbers::pi_v<float>;
        const float launch = rng.randf_range(speed.x, speed.y);
        chunk->throw_chunk(Vector2(std::cos(angle), std::sin(angle)) * launch, tint, use_art);
    }
}

ScorePopup* Fx::popup(Vector2 at, const std::string& text, Color tint) const {
    auto* popup = dynamic_cast<ScorePopup*>(_spawn(SCORE_POPUP, at));
    if (popup != nullptr) popup->set_text(text, tint);
    return popup;
}

}  // namespace tarvik
