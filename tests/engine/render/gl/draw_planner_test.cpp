#include "engine/render/gl/draw_planner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "quad_commands.h"

namespace tarvik {
namespace {

using Piece = DrawPlanner::Piece;

// Ten rows, four wide: rows 0-2 see-through, 3-5 partly, 6-9 opaque.
std::shared_ptr<Texture> band() {
    Image image(4, 10, Color(0.3f, 0.6f, 0.2f, 1.0f));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) image.set_pixel(x, y, Color(0, 0, 0, 0));
    }
    for (int y = 3; y < 6; ++y) image.set_pixel(1, y, Color(1, 1, 1, 0.5f));
    return Texture::from_image(image);
}

std::vector<Piece> plan(const DrawList& list) {
    DrawPlanner planner;
    planner.plan(list, 480, 270);
    return planner.pieces();
}

TEST(DrawPlanner, BandsAreCutByWhatTheirTextureRowsHold) {
    const auto texture = band();
    struct Case {
        const char* name;
        Rect2 rect;
        Color color;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        // Ten view rows per texture row: 0-29 show nothing, 30-59 blend, 60 on are opaque.
        {"ten pixels a row", {0, 0, 40, 100}, Color(), {{0, 60, 101, true}, {0, 30, 60, false}}},
        {"a translucent colour blends it all",
         {0, 0, 40, 100},
         Color(1, 1, 1, 0.5f),
         {{0, 30, 101, false}}},
        {"upside down", {0, 100, 40, -100}, Color(), {{0, 40, 70, false}, {0, 0, 40, true}}},
        {"half a pixel down",
         {0, 0.5f, 40, 100},
         Color(),
         {{0, 61, 102, true}, {0, 30, 61, false}}},
        {"cut by the view's bottom",
         {0, 200, 40, 100},
         Color(),
         {{0, 260, 270, true}, {0, 230, 260, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        quad(list, c.rect, c.color, texture.get());
        EXPECT_EQ(plan(list), c.pieces);
    }
}

TEST(DrawPlanner, RowsHiddenByLaterOpaqueQuadsAreLeftOut) {
    struct Case {
        const char* name;
        Rect2 below;
        Rect2 above;
        bool above_opaque;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"the top rows covered",
         {0, 0, 480, 270},
         {0, 0, 480, 100},
         true,
         {{0, 100, 270, false}, {1, 0, 101, true}}},
        {"wholly covered", {10, 10, 20, 20}, {0, 0, 480, 270}, true, {{1, 0, 270, true}}},
        {"covered but not across its width",
         {0, 0, 480, 270},
         {0, 0, 300, 100},
         true,
         {{0, 0, 270, false}, {1, 0, 101, true}}},
        {"covered by something translucent",
         {10, 10, 20, 20},
         {0, 0, 480, 270},
         false,
         {{0, 9, 31, false}, {1, 0, 270, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        quad(list, c.below, Color(1, 0, 0, 0.5f));
        quad(list, c.above, Color(0, 0, 1, c.above_opaque ? 1.0f : 0.5f), nullptr, {},
             c.above_opaque);
        EXPECT_EQ(plan(list), c.pieces);
    }
}

// Whether some piece of `command` paints view pixel (x, y).
bool painted(const std::vector<Piece>& pieces, uint32_t command, int x, int y) {
    for (const Piece& p : pieces) {
        const bool in_rows = y >= p.row_begin && y < p.row_end;
        const bool in_columns = x >= p.col_begin && x < p.col_end;
        if (p.command == command && in_rows && in_columns) return true;
    }
    return false;
}

TEST(DrawPlanner, BandsLeaveOutWideRunsOfColumnsWithoutInk) {
    // A band of ruins: ink at both ends, nothing between, so every row holds some of each.
    Image image(240, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (x < 20 || x >= 200) image.set_pixel(x, y, Color(0.4f, 0.3f, 0.2f, 1.0f));
        }
    }
    const auto ruins = Texture::from_image(image);
    DrawList list;
    // Twice its size, as a band scrolled by a fraction of a pixel.
    quad(list, {-0.25f, 100.5f, 480, 128}, Color(), ruins.get());
    const std::vector<Piece> pieces = plan(list);
    for (const int y : {101, 150, 227}) {
        for (const int x : {0, 38, 400, 479})
            EXPECT_TRUE(painted(pieces, 0, x, y)) << x << "," << y;
        for (const int x : {60, 200, 340}) EXPECT_FALSE(painted(pieces, 0, x, y)) << x << "," << y;
    }
    for (const Piece& p : pieces) EXPECT_FALSE(p.opaque);
}

TEST(DrawPlanner, ABandRepeatedSideBySideKeepsTheInkOfEveryRepeat) {
    // A narrow post of ink in each repeat of a band laid three times across the view, as a
    // parallax layer repeats its picture: one command of three quads.
    Image image(160, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 60; x < 70; ++x) image.set_pixel(x, y, Color(0.4f, 0.3f, 0.2f, 1.0f));
    }
    const auto posts = Texture::from_image(image);
    DrawList list;
    for (const float left : {-0.5f, 159.5f, 319.5f}) {
        quad(list, {left, 100, 160, 64}, Color(), posts.get());
    }
    list.commands.resize(1);
    list.commands[0].vertex_count = 18;
    const std::vector<Piece> pieces = plan(list);
    for (const int y : {100, 131, 163}) {
        for (const int x : {59, 64, 69, 219, 224, 229, 379, 384, 389}) {
            EXPECT_TRUE(painted(pieces, 0, x, y)) << x << "," << y;
        }
        for (const int x : {0, 20, 120, 160, 300, 420, 479}) {
            EXPECT_FALSE(painted(pieces, 0, x, y)) << x << "," << y;
        }
    }
}

TEST(DrawPlanner, WhatPaintsNothingOrIsNoRectangleIsKeptWhole) {
    const auto texture = band();
    DrawList list;
    quad(list, {0, 0, 480, 270}, Color(0, 0, 0, 0));  // no alpha at all: left out
    quad(list, {0, 0, 40, 100}, Color(), texture.get());
    // Turned a quarter: its texture rows run across the view, so it is not cut.
    for (uint32_t i = list.commands.back().first_vertex; i < list.vertices.size(); ++i) {
        const Vector2 p = list.vertices[i].position;
        list.vertices[i].position = {100.0f - p.y, p.x};
    }
    // A circle-like fan hides nothing, opaque or not.
    const uint32_t first = static_cast<uint32_t>(list.vertices.size());
    for (const Vector2 p : {Vector2{0, 0}, Vector2{480, 0}, Vector2{240, 270}}) {
        list.vertices.push_back({p, {}, Color()});
    }
    DrawCommand fan;
    fan.first_vertex = first;
    fan.vertex_count = 3;
    fan.opaque = true;
    list.commands.push_back(fan);
    EXPECT_EQ(plan(list), (std::vector<Piece>{{1, 0, 41, false}, {2, 0, 270, true}}));
}

}  // namespace
}  // namespace tarvik
