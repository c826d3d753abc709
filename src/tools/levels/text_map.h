// TextMap: a level's terrain as text, one character per 16-px cell, rows TOP_ROW to
// BOTTOM_ROW, top row first. Level builders start from an all-empty map and draw it with fills,
// grounds and pits in table order, a later operation overwriting an earlier one; the painters
// then turn its rows into tiles. A fill that would reach outside the map is refused with an
// error line and counted, so a builder can fail its step instead of drawing a wrong level.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

class TextMap {
public:
    /// Cell edge in px.
    static constexpr int TILE = 16;
    static constexpr int TOP_ROW = -18;
    static constexpr int BOTTOM_ROW = 16;
    static constexpr int ROW_COUNT = BOTTOM_ROW - TOP_ROW + 1;
    /// The main ground surface, and the y of its top edge (the feet of what stands on it).
    static constexpr int GROUND_ROW = 14;
    static constexpr float GROUND_Y = static_cast<float>(GROUND_ROW * TILE);
    static constexpr char EMPTY = '.';

    /// Whether a fill clamps its rows to the map or refuses rows outside it.
    enum class Rows { CLAMP, REFUSE };

    /// An all-empty map `width` columns wide (at least 1; less is refused and makes 1).
    explicit TextMap(int width);

    int width() const { return _width; }
    /// The rows, top row first: string i holds map row TOP_ROW + i.
    const std::vector<std::string>& rows() const { return _rows; }
    /// The character at (column, row); EMPTY outside the map.
    char at(int column, int row) const;

    /// Sets every cell of columns x0..x1 (clamped to the map; nothing when none is left) on
    /// rows r0..r1 to `c`. Rows outside the map are clamped or, with Rows::REFUSE, make the
    /// whole fill refused. False when refused (inverted bounds included).
    bool put(int x0, int x1, int r0, int r1, char c, Rows rows = Rows::REFUSE);
    /// `top_char` on row `top`, `fill_char` on rows top + 1 to BOTTOM_ROW of those columns.
    bool ground(int x0, int x1, int top, char top_char = 'G', char fill_char = '#',
                Rows rows = Rows::REFUSE);
    /// EMPTY on every row of those columns.
    bool pit(int x0, int x1);

    /// Fills refused so far.
    int refused() const { return _refused; }

private:
    bool refuse(const char* what, int x0, int x1, int r0, int r1);

    int _width = 1;
    std::vector<std::string> _rows;
    int _refused = 0;
};

}  // namespace tarvik
