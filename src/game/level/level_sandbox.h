// LevelSandbox: the root of the hand-made test level (scenes/test/level_sandbox). A Level whose
// "Tiles" layer is laid out from a text map as the scene enters, and which kills a soldier who
// falls out of the map through a pit. Everything else is the scene's: go zones, a checkpoint and
// a boss arena under "Triggers", and what moves under "Entities".
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "game/level/level.h"

namespace tarvik {

class LevelSandbox : public Level {
    TARVIK_CLASS(LevelSandbox, Level)

public:
    LevelSandbox();
    static void bind(ClassBuilder<LevelSandbox>& b);

    /// The ground, one string per row of 16-px cells from the "Tiles" layer's origin.
    std::vector<std::string> map_rows;
    /// A soldier whose feet sink this far below the map's bottom row is killed.
    double pit_depth = 24.0;

    float kill_y() const;

protected:
    void _enter_tree() override;
    void _physics_process(double delta) override;

private:
    Ref<TileLayer> _tiles;
};

}  // namespace tarvik
