// BuildLevel2: the recipe of level 2, a ruined town 520 columns long with a climb onto masonry
// rooftops in its first half, ending in a wall before which the scrap boss waits.
#pragma once

#include "tools/levels/level23_builder.h"

namespace tarvik {

class BuildLevel2 : public Level23Builder {
public:
    static constexpr int DECOR_SEED = 2002;

    std::string level_name() const override { return "Level2"; }
    int width() const override { return 520; }
    std::string tile_png_path() const override { return "assets/tilesets/ruins_tiles.png"; }
    std::string tileset_path() const override { return "assets/tilesets/ruins_tileset"; }
    std::string ground_png_path() const override { return "assets/tilesets/ruins_ground.png"; }
    int ground_seed() const override { return 2; }
    std::string scene_path() const override { return "levels/level2/level2"; }
    std::string level_data_path() const override { return "resources/levels/level2"; }
    std::vector<std::string> prewarm_paths() const override;
    std::vector<Color> sky_colors() const override;
    std::vector<BandRow> background_layers() const override;
    void build_terrain() override;
    void build_decor(Node& decor) override;
    std::vector<SpawnZoneRow> spawn_zones() const override;
    std::vector<GoZoneRow> go_zones() const override;
    std::vector<CheckpointRow> checkpoints() const override;
    std::vector<HostageRow> hostages() const override;
    std::vector<PropRow> props() const override;
    std::vector<PickupRow> pickups() const override;
    std::vector<VehicleRow> vehicles() const override;
    std::optional<BossRow> boss() const override;

private:
    /// A building front: the wall, a broken roofline and rows of dark or lit windows.
    void _facade(Node& decor, Rect2 rect, Color color, Rng& rng);
};

}  // namespace tarvik
