/*
 * Stores the terrain as equally long strings and funnels each drawing operation through one
 * bounds-checked fill. Grounds and pits are fills too, so they share its clamping, its refusals
 * and the refusal count.
 */
#include "tools/levels/text_map.h"

#include <algorithm>

#include "engine/core/log.h"

namespace tarvik {

TextMap::TextMap(int width) {
    if (width < 1) {
        Log::error("TextMap: a map %d columns wide is refused; making it 1 column wide", width);
        ++_refused;
        width = 1;
    }
    _width = width;
    _rows.assign(ROW_COUNT, std::string(static_cast<size_t>(width), EMPTY));
}

char TextMap::at(int column, int row) const {
    if (column < 0 || column >= _width || row < TOP_ROW || row > BOTTOM_ROW) return EMPTY;
    // Rows start below zero, so the index is shifted: row -18 is string 0, row 14 is string 32.
    return _rows[static_cast<size_t>(row - TOP_ROW)][static_cast<size_t>(column)];
}

bool TextMap::refuse(const char* what, int x0, int x1, int r0, int r1) {
    Log::error("TextMap: fill of columns %d..%d, rows %d..%d refused: %s", x0, x1, r0, r1, what);
    ++_refused;
    return false;
}

bool TextMap::put(int x0, int x1, int r0, int r1, char c, Rows rows) {
    if (x0 > x1 || r0 > r1) return refuse("its bounds are inverted", x0, x1, r0, r1);
    if (rows == Rows::CLAMP) {
        r0 = std::max(r0, TOP_ROW);
        r1 = std::min(r1, BOTTOM_ROW);
        // A range wholly off the map, such as rows 17..20 clamped to 17..16, draws nothing and
        // still succeeds; testing for inverted bounds before clamping keeps the two cases apart.
        if (r0 > r1) return true;
    } else if (r0 < TOP_ROW || r1 > BOTTOM_ROW) {
        return refuse("its rows lie outside the map", x0, x1, r0, r1);
    }
    // Columns clamp in either mode; when none is left, c0 exceeds c1 and the loop writes nothing.
    const int c0 = std::max(x0, 0);
    const int c1 = std::min(x1, _width - 1);
    for (int r = r0; r <= r1; ++r) {
        std::string& line = _rows[static_cast<size_t>(r - TOP_ROW)];
        for (int x = c0; x <= c1; ++x) line[static_cast<size_t>(x)] = c;
    }
    return true;
}

bool TextMap::ground(int x0, int x1, int top, char top_char, char fill_char, Rows rows) {
    const bool surface = put(x0, x1, top, top, top_char, rows);
    // A surface on the bottom row has no body below it.
    const bool body = top >= BOTTOM_ROW || put(x0, x1, top + 1, BOTTOM_ROW, fill_char, rows);
    return surface && body;
}

bool TextMap::pit(int x0, int x1) {
    return put(x0, x1, TOP_ROW, BOTTOM_ROW, EMPTY);
}

}  // namespace tarvik
