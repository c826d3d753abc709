// LevelSelect: the main menu's mission page: the campaign map with one node per level on the
// left, and the selected level's details with a Play button on the right. Every opening builds
// the nodes afresh from the catalogue and the save and selects the furthest unlocked mission.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "game/data/data_fwd.h"
#include "game/menus/mission_map.h"
#include "game/ui/menu_page.h"

namespace tarvik {

class LevelSelect : public MenuPage {
    TARVIK_CLASS(LevelSelect, MenuPage)

public:
    LevelSelect();
    static void bind(ClassBuilder<LevelSelect>& b);

    std::vector<Vector2> node_positions{{0.17f, 0.6f}, {0.5f, 0.33f}, {0.82f, 0.58f}};
    Vector2 test_node_position{0.14f, 0.17f};
    float detail_width = 150.0f;
    int description_lines = 5;
    Vector2 node_size{60.0f, 36.0f};
    Color locked_tint{0.42f, 0.4f, 0.38f};
    /// Where the pictures of a level are found: this folder, then "<id>" for the detail panel
    /// and "<id>_small" for its map node.
    std::string thumbnail_folder = "assets/ui/levels";

    void select(int index);
    int selected() const { return _selected; }
    int level_count() const { return static_cast<int>(_levels.size()); }
    Button* node(int index) const;
    MissionMap* map() const { return _map.get(); }
    Button* play_button() const { return _play.get(); }
    Label* heading() const { return _heading.get(); }
    PictureRect* picture() const { return _picture.get(); }
    Label* description() const { return _description.get(); }
    Label* record_line() const { return _record.get(); }
    HBoxContainer* detail_stars() const { return _stars.get(); }
    /// Full stars a level has earned: by its best rank once completed, else 0.
    int earned_stars(const LevelData& level) const;
    bool is_unlocked(int index) const;

protected:
    void _build() override;
    void _on_open() override;
    void _translation_changed() override;

private:
    std::unique_ptr<Button> _make_node(int index, const LevelData& level, bool unlocked);
    void _style_node(Button* node, bool selected);
    void _wire_focus();
    void _node_pressed(int index);
    void _play_pressed();
    void _set_stars(HBoxContainer* row, int full);

    std::vector<std::shared_ptr<LevelData>> _levels;
    std::vector<bool> _unlocked;
    std::vector<Ref<Button>> _nodes;
    int _selected = -1;
    Ref<MissionMap> _map;
    std::shared_ptr<Texture> _thumbnail(const LevelData& level, bool small) const;

    Ref<PictureRect> _picture;
    Ref<Label> _heading;
    Ref<Label> _name;
    Ref<HBoxContainer> _stars;
    Ref<Label> _description;
    Ref<Label> _record;
    Ref<Button> _play;
};

}  // namespace tarvik
