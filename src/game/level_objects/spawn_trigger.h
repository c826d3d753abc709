// SpawnTrigger: a general trigger area that creates a list of scenes at its position markers,
// a stagger apart, when a player enters; once, or on every entry with one_shot off (a new
// series then starts even while an earlier one still runs). Creations go through Net.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/overlap_area.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

class SpawnTrigger : public OverlapArea {
    TARVIK_CLASS(SpawnTrigger, OverlapArea)

public:
    SpawnTrigger();
    ~SpawnTrigger() override;
    static void bind(ClassBuilder<SpawnTrigger>& b);

    /// Scene paths; the i-th marker gets entry i modulo the length; empty spawns nothing.
    std::vector<std::string> scenes;
    /// Seconds after each creation.
    double stagger = 0.25;
    bool one_shot = true;

    /// Parent of the created nodes; null means the trigger's own parent.
    Node* spawn_parent() const;
    void set_spawn_parent(Node* parent);

    bool has_triggered() const { return _triggered; }

protected:
    void _ready() override;

private:
    struct Series;

    void _on_body_entered(Node* body);
    void _start_series();
    void _spawn_next(const std::shared_ptr<Series>& series);

    Ref<Node> _spawn_parent;
    bool _triggered = false;
};

}  // namespace tarvik
