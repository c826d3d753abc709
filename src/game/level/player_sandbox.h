// PlayerSandbox: the root of the soldier's test ground (scenes/test/player_sandbox). It lays
// out its "Tiles" layer from a text map, puts one soldier for slot 0 on the live controls at
// "PlayerSpawn", keeps "Camera" (and so "CameraFrame") on the soldier, kills a soldier who
// falls into a pit, never lets the run end (a slot that runs out of lives continues at once),
// and puts every pickup under "Entities/Pickups" back a while after it was collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_fwd.h"
#include "game/data/data_fwd.h"
#include "game/player/player_fwd.h"

namespace tarvik {

class PlayerSandbox : public Transformable {
    TARVIK_CLASS(PlayerSandbox, Transformable)

public:
    static constexpr int TILE_SIZE = 16;
    /// Text-map cells: WORLD ground and a one-way ledge; anything else is empty.
    static constexpr char GROUND_CELL = '#';
    static constexpr char LEDGE_CELL = '=';
    static constexpr const char* DEFAULT_PLAYER_SCENE = "scenes/player/player";
    /// After the bodies (0), with the camera frame's priority, so the view shows this step.
    static constexpr int FOLLOW_PRIORITY = 100;

    PlayerSandbox();
    ~PlayerSandbox() override;
    static void bind(ClassBuilder<PlayerSandbox>& b);

    // Settings.
    std::shared_ptr<SceneAsset> player_scene;
    /// The ground, one string per row of 16-px cells from the "Tiles" layer's origin.
    std::vector<std::string> map_rows;
    Color ground_color{0.36f, 0.27f, 0.18f, 1.0f};
    Color ground_top_color{0.33f, 0.55f, 0.22f, 1.0f};
    Color ledge_color{0.55f, 0.42f, 0.26f, 1.0f};
    /// Height of the grass strip on ground with nothing above it, and of a drawn ledge.
    float top_strip_height = 3.0f;
    float ledge_thickness = 5.0f;
    /// A soldier whose feet sink this far below the map's bottom row is killed (a pit).
    double pit_depth = 24.0;
    /// The camera looks at the soldier's feet plus this.
    Vector2 camera_offset{0.0f, -40.0f};
    /// Seconds before a collected pickup is back in its place; 0 or less: never.
    double restock_delay = 6.0;

    /// The soldier of slot 0, or null before ready or when its scene failed.
    Player* player() const;
    /// World y below which a falling soldier is killed.
    float kill_y() const;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _build_ground();
    void _spawn_player();
    void _follow();
    void _on_player_out(int slot);
    void _remember_pickups();
    void _restock(double delta);

    /// A pickup of the scene as placed, to be put back once it is gone.
    struct Stock {
        Ref<Node> pickup;
        std::string scene_path;
        std::string name;
        Vector2 position;
        std::shared_ptr<WeaponData> weapon;
        double countdown = 0.0;
    };

    std::vector<Stock> _stock;
    Ref<Player> _player;
    Ref<Camera> _camera;
    Ref<TileLayer> _tiles;
};

}  // namespace tarvik
