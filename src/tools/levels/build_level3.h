// BuildLevel3: the recipe of level 3, a military base 560 columns long with a hangar, a stepped
// hill and hazard-striped pits, ending in a wall before which the storm gunship waits.
#pragma once

#include "tools/levels/level23_builder.h"

namespace tarvik {

class BuildLevel3 : public Level23Builder {
public:
    static constexpr int DECOR_SEED = 3003;

    std::string level_name() const override { return "Level3"; }
    int width() const override { return 560; }
    std::string tile_png_path() const override { return "assets/tilesets/military_tiles.png"; }
    std::string tileset_path() const override { return "assets/tilesets/military_tileset"; }
    std::string ground_png_path() const override { return "assets/tilesets/military_ground.png"; }
    int ground_seed() const override { return 3; }
    std::string scene_path() const override { return "levels/level3/level3"; }
    std::string level_data_path() const override { return "resources/levels/level3"; }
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
};

}  // namespace tarvik
