// SandboxBoss: the stand-in boss of the test level. It holds an enemy body as its child "Body",
// asleep (hidden, not processed, no member of "enemy") until its arena wakes it; shot down, it
// tells boss_defeated defeat_delay later, as a real boss does at the end of its death sequence.
#pragma once

#include <string>

#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "game/core/activatable.h"
#include "game/enemies/enemies_fwd.h"

namespace tarvik {

class SandboxBoss : public Transformable, public Activatable {
    TARVIK_CLASS(SandboxBoss, Transformable)

public:
    static constexpr const char* BOSS_GROUP = "boss";

    SandboxBoss() = default;
    static void bind(ClassBuilder<SandboxBoss>& b);

    std::string display_name = "BOSS_SANDBOX";
    /// Seconds between the killing hit and boss_defeated.
    double defeat_delay = 1.0;

    bool is_active() const { return _active; }
    bool is_defeated() const { return _defeated; }
    Enemy* body() const;
    void activate() override;

protected:
    void _ready() override;

private:
    void _on_enemy_killed(Node* enemy);

    Ref<Enemy> _body;
    bool _active = false;
    bool _defeated = false;
};

}  // namespace tarvik
