/*
 * Collects cells of one size and named animations over them, then exports both: sheet packs the
 * cells into a picture and frames_json describes how to play them. Calls have to come in order,
 * cell size first, then frames, then the animations that refer to them by index. A broken rule is
 * logged and clears _ok, which nothing here sets again, so one early mistake marks the whole
 * sheet.
 */
#include "tools/sprites/sprite_sheet_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/variant_json.h"

namespace tarvik {

SpriteSheetBuilder::SpriteSheetBuilder(std::string name, std::string folder)
    : _name(std::move(name)), _folder(std::move(folder)) {}

std::string SpriteSheetBuilder::texture_path() const {
    // For the folder "assets" and the name "player/legs" this is "assets/player/legs", and
    // frames_path gives "assets/player/legs_frames".
    return _folder + "/" + _name;
}

std::string SpriteSheetBuilder::frames_path() const {
    return _folder + "/" + _name + "_frames";
}

// Returns false so that a bool method can log, mark the sheet and leave in one statement.
bool SpriteSheetBuilder::fail(const char* what) {
    Log::error("SpriteSheetBuilder: %s: %s", _name.c_str(), what);
    _ok = false;
    return false;
}

void SpriteSheetBuilder::set_cell_size(int width, int height) {
    if (!_frames.empty()) {
        fail("the cell size is fixed once a frame is added");
        return;
    }
    if (width <= 0 || height <= 0 || width > MAX_CELL_SIZE || height > MAX_CELL_SIZE) {
        // The text spells out the limit, so it has to change together with MAX_CELL_SIZE.
        fail("the cell size is outside 1..512 pixels");
        return;
    }
    _cell_width = width;
    _cell_height = height;
}

int SpriteSheetBuilder::add_frame(const Image& frame) {
    // The test for 0 refuses frames while no cell size is set; without it an empty picture would
    // match a 0 by 0 cell.
    if (_cell_width == 0 || frame.width() != _cell_width || frame.height() != _cell_height) {
        fail("a frame does not have the cell size");
        return -1;
    }
    // Equal pictures share a cell: adding A, B, A returns 0, 1, 0 and stores two. Callers must
    // therefore use the returned index rather than count their calls.
    const auto same = std::find(_frames.begin(), _frames.end(), frame);
    if (same != _frames.end()) return static_cast<int>(same - _frames.begin());
    _frames.push_back(frame);
    return static_cast<int>(_frames.size()) - 1;
}

bool SpriteSheetBuilder::add_animation(const std::string& name, const std::vector<int>& cells,
                                       float fps, bool loop) {
    if (name.empty()) return fail("an animation needs a name");
    if (cells.empty()) return fail("an animation needs frames");
    const bool taken = std::any_of(_animations.begin(), _animations.end(),
                                   [&](const Animation& a) { return a.name == name; });
    if (taken) return fail("an animation name is used twice");
    for (const int cell : cells) {
        if (cell < 0 || cell >= frame_count()) return fail("an animation names a missing cell");
    }
    // NaN would pass the comparison with 0, hence the separate test for a finite number.
    if (!std::isfinite(fps) || fps <= 0.0f) return fail("an animation needs a positive fps");
    _animations.push_back({name, cells, fps, loop});
    return true;
}

bool SpriteSheetBuilder::add_animation_frames(const std::string& name,
                                              const std::vector<Image>& frames, float fps,
                                              bool loop) {
    std::vector<int> cells;
    for (const Image& frame : frames) {
        const int cell = add_frame(frame);
        // Frames added before a failure stay in the sheet; only the animation is left out.
        if (cell < 0) return false;
        cells.push_back(cell);
    }
    return add_animation(name, cells, fps, loop);
}

int SpriteSheetBuilder::columns() const {
    return std::min(frame_count(), MAX_COLUMNS);
}

Image SpriteSheetBuilder::sheet() const {
    if (_frames.empty()) return {};
    // Rounds up, so a last row that is partly filled gets its space: with 8 columns, 10 frames
    // take 17 / 8 = 2 rows, and frame 10 would start at column 2 of row 1. Without frames
    // columns() is 0, which the return above keeps out of the division.
    const int rows = (frame_count() + columns() - 1) / columns();
    Image out(columns() * _cell_width, rows * _cell_height);
    for (int i = 0; i < frame_count(); ++i) {
        out.blit_rect(_frames[static_cast<size_t>(i)], {0, 0, _cell_width, _cell_height},
                      (i % columns()) * _cell_width, (i / columns()) * _cell_height);
    }
    return out;
}

std::string SpriteSheetBuilder::frames_json() const {
    if (_animations.empty()) return {};
    std::vector<const Animation*> sorted;
    for (const Animation& a : _animations) sorted.push_back(&a);
    // Sorting by name makes the text independent of the order in which animations were added.
    // Names are unique, so there are no ties, and the pointers stay valid because _animations does
    // not change here.
    std::sort(sorted.begin(), sorted.end(),
              [](const Animation* a, const Animation* b) { return a->name < b->name; });
    Dictionary animations;
    for (const Animation* a : sorted) {
        Array frames;
        for (const int cell : a->cells) frames.emplace_back(int64_t{cell});
        Dictionary entry;
        entry.set("frames", frames);
        entry.set("fps", static_cast<double>(a->fps));
        entry.set("loop", a->loop);
        animations.set(a->name, entry);
    }
    Dictionary record;
    record.set("type", "SpriteFrames");
    record.set("texture", texture_path());
    record.set("frame_size", Array{int64_t{_cell_width}, int64_t{_cell_height}});
    record.set("columns", int64_t{columns()});
    record.set("animations", animations);
    return to_json(Variant(record), JsonStyle{"\t", false}) + "\n";
}

}  // namespace tarvik
