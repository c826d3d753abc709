// Fx: static helpers that pick explosion scenes by size or radius and take blasts, chains,
// smoke, sparks, debris and score popups from the pools. Callers use them only where the game
// renders.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "game/core/damage.h"

namespace tarvik {

class Explosion;
class ExplosionChain;
class Node;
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

    static const char* explosion_scene(Size size);
    /// BIG from 40 pixels up, MEDIUM from 18, SMALL below.
    static Size size_for_radius(double radius);

    /// A muted explosion sized by the radius: looks and leftovers only.
    static Explosion* blast_visual(Vector2 at, double radius);
    static Explosion* explosion(Vector2 at, Size size = Size::MEDIUM, int damage = 0,
                                Damage::Team team = Damage::Team::NEUTRAL);
    /// A chain with the scene's own settings wherever an argument keeps its default.
    static ExplosionChain* chain(Vector2 at, Vector2 area = Vector2(), int count = -1,
                                 double interval = -1.0);
    static void smoke(Vector2 at);
    /// Sparks turned to the direction, straight up for (0, 0).
    static void sparks(Vector2 at, Vector2 direction = Vector2());
    /// count times the effects factor chunks in an upward fan; a transparent tint means the
    /// chunks' own colour.
    static void debris(Vector2 at, int count, Color tint = Color(0.0f, 0.0f, 0.0f, 0.0f),
                       Vector2 speed = Vector2(80.0f, 200.0f), bool use_art = true);
    static ScorePopup* popup(Vector2 at, const std::string& text,
                             Color tint = Color(0.0f, 0.0f, 0.0f, 0.0f));

private:
    static Node* _spawn(const char* scene, Vector2 at);
};

}  // namespace tarvik
