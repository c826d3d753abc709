// Fx: picks explosion scenes by size or radius and takes blasts, chains, smoke, sparks, debris
// and score popups from the pools of the world its context node runs in:
// `Fx(this).smoke(at)`. Callers use it only where the game renders.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/scene/scene_fwd.h"
#include "game/core/damage.h"

namespace tarvik {

class Explosion;
class ExplosionChain;
class ScorePopup;

class Fx {
public:
    enum class Size : int { SMALL = 0, MEDIUM = 1, BIG = 2 };

    static constexpr const char* EXPLOSION_SMALL = "scenes/fx/explosion_small";
    static constexpr const char* EXPLOSION_MEDIUM = "scenes/fx/explosion_medium";
    static constexpr const char* EXPLOSION_BIG = "scenes/fx/explosion_big";
    static constexpr const char* EXPLOSION_CHAIN = "scenes/fx/explosion_chain";
    static constexpr const char* SMOKE = "scenes/fx/smoke";
    static constexpr const char* SPARKS = "scenes/fx/sparks";
    static constexpr const char* DEBRIS = "scenes/fx/debris";
    static constexpr const char* SCORE_POPUP = "scenes/fx/score_popup";

    /// Effects go to the pools of the world `context` runs in (none outside a graph).
    explicit Fx(const Node* context) : _context(context) {}

    static const char* explosion_scene(Size size);
    /// BIG from 40 pixels up, MEDIUM from 18, SMALL below.
    static Size size_for_radius(double radius);

    /// A muted explosion sized by the radius: looks and leftovers only.
    Explosion* blast_visual(Vector2 at, double radius) const;
    Explosion* explosion(Vector2 at, Size size = Size::MEDIUM, int damage = 0,
                         Damage::Team team = Damage::Team::NEUTRAL) const;
    /// A chain with the scene's own settings wherever an argument keeps its default.
    ExplosionChain* chain(Vector2 at, Vector2 area = Vector2(), int count = -1,
                          double interval = -1.0) const;
    void smoke(Vector2 at) const;
    /// Sparks turned to the direction, straight up for (0, 0).
    void sparks(Vector2 at, Vector2 direction = Vector2()) const;
    /// count times the effects factor chunks in an upward fan; a transparent tint means the
    /// chunks' own colour.
    void debris(Vector2 at, int count, Color tint = Color(0.0f, 0.0f, 0.0f, 0.0f),
                Vector2 speed = Vector2(80.0f, 200.0f), bool use_art = true) const;
    ScorePopup* popup(Vector2 at, const std::string& text,
                      Color tint = Color(0.0f, 0.0f, 0.0f, 0.0f)) const;

private:
    Node* _spawn(const char* scene, Vector2 at) const;

    const Node* _context;
};

}  // namespace tarvik
