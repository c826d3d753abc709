/*
 * Checks TextMap, a grid of characters whose rows run from -18 to 16. The table test draws on a
 * fresh map for each case, then compares two sample columns and the count of refused calls; the
 * other tests cover reads outside the map and the order of the rows.
 */
#include "tools/levels/text_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// Both ends are included, and the string reads from top to bottom.
std::string column(const TextMap& map, int x, int r0, int r1) {
    std::string out;
    for (int r = r0; r <= r1; ++r) out += map.at(x, r);
    return out;
}

TEST(TextMap, StartsEmptyAndReadsEmptyOutside) {
    const TextMap map(20);
    // Rows -18 to 16 make 35.
    ASSERT_EQ(map.rows().size(), 35u);
    for (const std::string& row : map.rows()) EXPECT_EQ(row, std::string(20, '.'));
    // One step past each edge: left, right, above the top row and below the bottom row.
    EXPECT_EQ(map.at(-1, 14), '.');
    EXPECT_EQ(map.at(20, 14), '.');
    EXPECT_EQ(map.at(3, -19), '.');
    EXPECT_EQ(map.at(3, 17), '.');
    EXPECT_EQ(TextMap::GROUND_Y, 224.0f);
}

// Operations applied in order to a 20-column map, and what column 5 and column 19 hold on
// rows 12 to 16 afterwards.
struct OpCase {
    const char* what;
    std::function<void(TextMap&)> draw;
    // Five characters each, for rows 12, 13, 14, 15 and 16. "..G##" therefore has its 'G' on row
    // 14. Column 19 is the map's last, and lies outside the pit and the narrow fills, so it shows
    // what they leave alone.
    std::string col5, col19;
    int refused;
};

TEST(TextMap, FillsGroundsAndPitsInTableOrder) {
    const OpCase cases[] = {
        {"ground", [](TextMap& m) { m.ground(0, 19, 14); }, "..G##", "..G##", 0},
        {"ground with other characters", [](TextMap& m) { m.ground(0, 19, 13, 'B', 'B'); }, ".BBBB",
         ".BBBB", 0},
        {"columns clamped to the map", [](TextMap& m) { m.put(-5, 400, 16, 16, '#'); }, "....#",
         "....#", 0},
        {"columns wholly outside draw nothing", [](TextMap& m) { m.put(25, 30, 12, 16, 'S'); },
         ".....", ".....", 0},
        {"later fill overwrites",
         [](TextMap& m) {
             // Order matters here: the fill covers rows 12 and 13 above the ground, which turns
             // "..G##" into "SSG##" in column 5.
             m.ground(0, 19, 14);
             m.put(4, 6, 12, 13, 'S');
         },
         "SSG##", "..G##", 0},
        {"pit empties every row",
         [](TextMap& m) {
             m.ground(0, 19, 14);
             m.put(5, 5, -18, 13, 'S');
             m.pit(4, 6);
         },
         ".....", "..G##", 0},
        {"rows outside the map are refused", [](TextMap& m) { m.put(0, 19, 15, 17, '#'); }, ".....",
         ".....", 1},
        {"rows outside the map are clamped on request",
         [](TextMap& m) { m.put(0, 19, 15, 40, '#', TextMap::Rows::CLAMP); }, "...##", "...##", 0},
        {"inverted bounds are refused",
         [](TextMap& m) {
             // Reversed columns, then reversed rows. Each call is refused on its own, hence the
             // count of 2.
             m.put(6, 4, 14, 14, 'G');
             m.put(4, 6, 14, 13, 'G');
         },
         ".....", ".....", 2},
        {"ground below the map is refused", [](TextMap& m) { m.ground(0, 19, 17); }, ".....",
         ".....", 1},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new map per case, so neither drawings nor refusals carry over.
        TextMap map(20);
        c.draw(map);
        EXPECT_EQ(column(map, 5, 12, 16), c.col5);
        EXPECT_EQ(column(map, 19, 12, 16), c.col19);
        // A refused call draws nothing at all: rows 15 to 17 leave rows 15 and 16 empty too,
        // although those two exist.
        EXPECT_EQ(map.refused(), c.refused);
    }
}

TEST(TextMap, RowsAreTopFirst) {
    TextMap map(4);
    // The index into rows() is the row plus 18, so row -18 is the front and row 16 is index 34,
    // the back.
    map.put(1, 1, -18, -18, 'S');
    map.put(2, 2, 16, 16, '#');
    EXPECT_EQ(map.rows().front(), ".S..");
    EXPECT_EQ(map.rows().back(), "..#.");
    EXPECT_EQ(map.rows()[static_cast<size_t>(14 + 18)], "....");
}

}  // namespace
}  // namespace tarvik
