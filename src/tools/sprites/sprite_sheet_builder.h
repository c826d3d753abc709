// SpriteSheetBuilder: what one drawer fills in. Frames of one cell size are laid out on a grid
// sheet, and named animations run over them; the result is the sheet as a picture and the
// frame-set record that the engine's SpriteFrames loads. A drawer that names no animation makes
// a plain picture (an icon, a tiled texture) and no record.
#pragma once

#include <string>
#include <vector>

#include "engine/render/image.h"

namespace tarvik {

class SpriteSheetBuilder {
public:
    /// Most cells in one row of the sheet.
    static constexpr int MAX_COLUMNS = 16;
    /// Largest cell edge, in pixels.
    static constexpr int MAX_CELL_SIZE = 512;

    /// `name` is the art's path under `folder`, without extension: "player/legs".
    explicit SpriteSheetBuilder(std::string name, std::string folder = "assets");

    const std::string& name() const { return _name; }
    /// The sheet's texture path, "assets/player/legs".
    std::string texture_path() const;
    /// The frame set's record path, "assets/player/legs_frames".
    std::string frames_path() const;

    /// Fixes the cell size before the first frame.
    void set_cell_size(int width, int height);
    int cell_width() const { return _cell_width; }
    int cell_height() const { return _cell_height; }
    /// A transparent picture of the cell size to paint one frame on.
    Image blank_frame() const { return Image(_cell_width, _cell_height); }

    /// Adds a frame and returns its cell; a frame equal to an earlier one shares its cell.
    /// -1 (with an error line) when its size is not the cell size.
    int add_frame(const Image& frame);
    /// An animation over cells already added. False (with an error line) for an empty name or
    /// list, a name given twice, or a cell that does not exist.
    bool add_animation(const std::string& name, const std::vector<int>& cells, float fps,
                       bool loop);
    /// add_frame for each picture, then add_animation over their cells.
    bool add_animation_frames(const std::string& name, const std::vector<Image>& frames, float fps,
                              bool loop);

    int frame_count() const { return static_cast<int>(_frames.size()); }
    bool has_animations() const { return !_animations.empty(); }
    /// False once any call above was refused: the drawer has a fault.
    bool ok() const { return _ok; }

    /// The cells in rows of at most MAX_COLUMNS, left to right then down; empty without frames.
    Image sheet() const;
    /// The frame-set record as tab-indented JSON with the animations in name order; empty
    /// when no animation was added.
    std::string frames_json() const;

private:
    struct Animation {
        std::string name;
        std::vector<int> cells;
        float fps = 0.0f;
        bool loop = true;
    };

    bool fail(const char* what);
    int columns() const;

    std::string _name;
    std::string _folder;
    int _cell_width = 0;
    int _cell_height = 0;
    std::vector<Image> _frames;
    std::vector<Animation> _animations;
    bool _ok = true;
};

}  // namespace tarvik
