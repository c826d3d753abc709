// FxDirector: the node of the effects-director scene, present only where the game renders. It
// prewarms effect scenes and answers gameplay events with sparks, gibs, smoke, debris, score
// popups, the visual double of every gameplay blast and the local player's death feel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class FxDirector : public Node {
    TARVIK_CLASS(FxDirector, Node)

public:
    FxDirector() = default;
    static void bind(ClassBuilder<FxDirector>& b);

    /// Scene paths put into the pools in advance.
    std::vector<std::string> prewarm_scenes;
    int prewarm_count = 8;
    Vector2 popup_offset{0.0f, -44.0f};
    bool show_score_popups = true;
    Vector2 hit_spark_offset{0.0f, -17.0f};
    int gib_count = 7;
    Color gib_color{0.55f, 0.12f, 0.1f, 1.0f};
    int destructible_debris_count = 6;
    Color destructible_debris_color{0.55f, 0.4f, 0.22f, 1.0f};
    double player_death_shake = 4.0;
    double player_death_shake_time = 0.3;
    double player_death_hit_stop = 0.09;

protected:
    void _ready() override;

private:
    void _on_score_added(int slot, int points, Vector2 at);
    void _on_enemy_hit(Node* enemy, int type);
    void _on_enemy_killed(Node* enemy, const std::string& id, int type, int points);
    void _on_destructible_destroyed(Node* prop);
    void _on_player_died(Node* player, int type);
    void _on_explosion(Vector2 at, float radius, int team);
};

}  // namespace tarvik
