/*
 * Builds small scene graphs, runs a DrawCollector over them and checks the resulting DrawList: the
 * order of its commands, their z, layer and material, and the colours in their vertices. Most
 * tests go through collect(), which uses a new collector and leaves merging off, so that each
 * drawn node keeps a command of its own. Rectangles carry an id in their red channel, and
 * drawn_ids() reads it back to tell which node drew what. The later tests turn merging on, or keep
 * one collector or one list over many frames, and compare the result with a fresh collector or
 * with an order worked out from the tree.
 */
#include "engine/render/draw_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/color_rect.h"
#include "engine/render/material.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// A 1 x 1 rectangle whose red component names it in the draw list.
ColorRect* rect(Node* parent, float id, int z = 0) {
    auto* r = parent->add_new_child<ColorRect>();
    r->size = {1, 1};
    r->color = Color(id, 1, 1, 1);
    r->set_z_index(z);
    return r;
}

// The layer number is set once the node is already in the tree, so a collector has to read it when
// it collects and not when the node is added.
ScreenLayer* screen_layer(Node* parent, int layer) {
    auto* l = parent->add_new_child<ScreenLayer>();
    l->layer = layer;
    return l;
}

// Collects the whole graph once with a collector that has no earlier frames behind it. Merging is
// off unless asked for, since most tests index commands by node and a merged command would hide
// where one node ends and the next begins.
DrawList collect(SceneGraph& graph, bool merge = false) {
    DrawCollector collector;
    collector.set_merge(merge);
    const Viewport& viewport = graph.extension<Viewport>();
    DrawList list;
    collector.collect(graph.root(), viewport.world_transform(), viewport.view_origin(), list);
    return list;
}

// The first vertex colour of each command: which node drew it, in draw order.
std::vector<float> drawn_ids(const DrawList& list) {
    std::vector<float> ids;
    // A merged command yields only the id of its first node, so tests of merged lists also walk
    // the vertices. The id comes back unchanged only while the red of every modulate above the
    // node is 1.
    for (const DrawCommand& c : list.commands) ids.push_back(list.vertices[c.first_vertex].color.r);
    return ids;
}

// Layer outranks z, and z outranks tree order: 0.4 comes first from layer -1 despite its z of 10,
// and 0.3 comes last from layer 2 despite its z of -5. Within layer 0 the order is z -1 (0.6),
// then the two at z 0 in tree order (0.1, 0.5), then z 1 (0.2).
TEST(DrawCollector, DrawsByLayerThenZThenTreeOrder) {
    SceneGraph graph;
    Node* root = graph.root();
    rect(root, 0.1f);
    rect(root, 0.2f, 1);
    rect(screen_layer(root, 2), 0.3f, -5);
    rect(screen_layer(root, -1), 0.4f, 10);
    rect(root, 0.5f);
    Node* plain = root->add_new_child<Node>();
    rect(plain, 0.6f, -1);

    const DrawList list = collect(graph);
    EXPECT_EQ(drawn_ids(list), (std::vector<float>{0.4f, 0.6f, 0.1f, 0.5f, 0.2f, 0.3f}));
    EXPECT_EQ(list.commands.front().layer, -1);
    EXPECT_EQ(list.commands.back().layer, 2);
}

TEST(DrawCollector, ParentsDrawBeforeTheirChildren) {
    SceneGraph graph;
    ColorRect* parent = rect(graph.root(), 0.1f);
    rect(parent, 0.2f);
    // A child with a child of its own: 0.4 must come straight after 0.3 and before the root's next
    // child 0.5, which holds for a depth-first walk but not for one that goes level by level.
    rect(rect(parent, 0.3f), 0.4f);
    rect(graph.root(), 0.5f);
    EXPECT_EQ(drawn_ids(collect(graph)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST(DrawCollector, RelativeZAddsUpThroughPlainNodes) {
    struct Case {
        int parent_z;
        int child_z;
        bool relative;
        int expected;
    };
    // A relative z adds to the parent's, 2 + 1 = 3, while an absolute one stands alone, 1. The
    // last row sums to 8000 and is expected to stop at Z_MAX.
    const Case cases[] = {
        {2, 1, true, 3},
        {2, 1, false, 1},
        {-3, 0, true, -3},
        {4000, 4000, true, Drawable::Z_MAX},
    };
    for (const Case& c : cases) {
        SceneGraph graph;
        ColorRect* parent = rect(graph.root(), 0.1f, c.parent_z);
        // A plain Node has no z of its own, so the parent's value has to be carried through it to
        // reach the child.
        Node* plain = parent->add_new_child<Node>();
        ColorRect* child = rect(plain, 0.2f, c.child_z);
        child->set_z_as_relative(c.relative);
        const DrawList list = collect(graph);
        ASSERT_EQ(list.commands.size(), 2u);
        for (const DrawCommand& cmd : list.commands) {
            // The child is looked up by its id because its place in the list varies: with an
            // absolute z of 1 under a parent at 2 it draws before that parent.
            if (list.vertices[cmd.first_vertex].color.r == 0.2f) {
                EXPECT_EQ(cmd.z_index, c.expected);
                EXPECT_EQ(cmd.z_index, child->effective_z_index());
            }
        }
    }
}

// Compares the collector with is_visible_in_tree() node by node, so that the two ways of deciding
// visibility cannot drift apart, and then pins the exact list in case both are wrong together.
TEST(DrawCollector, DrawsExactlyTheNodesVisibleInTree) {
    SceneGraph graph;
    Node* root = graph.root();
    ColorRect* hidden = rect(root, 0.1f);
    hidden->hide();
    Node* plain = hidden->add_new_child<Node>();
    ColorRect* under_hidden = rect(plain, 0.2f);
    // A screen layer does not take over the hidden state of the node above it, so the rectangle in
    // this one is drawn although its grandparent is hidden.
    ScreenLayer* inner_layer = screen_layer(hidden, 3);
    ColorRect* in_layer_under_hidden = rect(inner_layer, 0.3f);
    ScreenLayer* hidden_layer = screen_layer(root, 4);
    // A layer's own flag does count: turning it off hides everything drawn in it.
    hidden_layer->visible = false;
    ColorRect* in_hidden_layer = rect(hidden_layer, 0.4f);
    ColorRect* shown = rect(root, 0.5f);
    ColorRect* shown_child = rect(shown, 0.6f);

    const std::vector<float> drawn = drawn_ids(collect(graph));
    for (ColorRect* r :
         {hidden, under_hidden, in_layer_under_hidden, in_hidden_layer, shown, shown_child}) {
        const bool is_drawn = std::find(drawn.begin(), drawn.end(), r->color.r) != drawn.end();
        EXPECT_EQ(is_drawn, r->is_visible_in_tree()) << r->color.r;
    }
    // 0.3 is last because its layer is 3, though it stands before 0.5 and 0.6 in the tree.
    EXPECT_EQ(drawn, (std::vector<float>{0.5f, 0.6f, 0.3f}));
}

TEST(DrawCollector, ModulateIsInheritedSelfModulateIsNot) {
    SceneGraph graph;
    ColorRect* parent = rect(graph.root(), 1.0f);
    parent->set_modulate(Color(2.0f, 0.5f, 1.0f, 1.0f));
    parent->set_self_modulate(Color(0.5f, 0.5f, 0.5f, 0.5f));
    Node* plain = parent->add_new_child<Node>();
    ColorRect* child = rect(plain, 1.0f);
    child->set_modulate(Color(1.0f, 1.0f, 3.0f, 1.0f));
    ColorRect* in_layer = rect(screen_layer(parent, 1), 1.0f);
    (void)in_layer;

    const DrawList list = collect(graph);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.vertices[list.commands[0].first_vertex].color, Color(1.0f, 0.25f, 0.5f, 0.5f));
    // Overbright components survive: the child multiplies to 2 and 3.
    EXPECT_EQ(list.vertices[list.commands[1].first_vertex].color, Color(2.0f, 0.5f, 3.0f, 1.0f));
    EXPECT_EQ(child->global_modulate(), Color(2.0f, 0.5f, 3.0f, 1.0f));
    // A screen layer starts afresh.
    EXPECT_EQ(list.vertices[list.commands[2].first_vertex].color, Color(1, 1, 1, 1));
}

// A node's own material wins even when it asks for its parent's (with_own). Without one, the flag
// passes the nearest inherited material down, also through a plain node (grandchild). With
// neither, the parameters are the default ones (not_using).
TEST(DrawCollector, MaterialReachesDescendantsThatUseTheirParents) {
    SceneGraph graph;
    auto flash = std::make_shared<Material>();
    flash->flash_amount = 0.75f;
    flash->flash_color = Color(1, 0, 0, 1);
    auto own = std::make_shared<Material>();
    own->flash_amount = 0.25f;

    ColorRect* root = rect(graph.root(), 0.1f);
    root->set_material(flash);
    ColorRect* uses_parent = rect(root, 0.2f);
    uses_parent->set_use_parent_material(true);
    ColorRect* grandchild = rect(uses_parent->add_new_child<Node>(), 0.3f);
    grandchild->set_use_parent_material(true);
    ColorRect* not_using = rect(root, 0.4f);
    ColorRect* with_own = rect(root, 0.5f);
    with_own->set_use_parent_material(true);
    with_own->set_material(own);
    ColorRect* under_own = rect(with_own, 0.6f);
    under_own->set_use_parent_material(true);

    const DrawList list = collect(graph);
    ASSERT_EQ(list.commands.size(), 6u);
    const FlashMaterial none{};
    const FlashMaterial expected[] = {flash->params(), flash->params(), flash->params(), none,
                                      own->params(),   own->params()};
    const ColorRect* nodes[] = {root, uses_parent, grandchild, not_using, with_own, under_own};
    // The list is unmerged and all nodes share one layer and z, so command i belongs to nodes[i],
    // provided that nodes and expected are both kept in tree order. effective_material() may be
    // null, which stands for the default parameters.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list.commands[i].material, expected[i]) << i;
        const Material* m = nodes[i]->effective_material();
        EXPECT_EQ(m ? m->params() : none, expected[i]) << i;
    }
}

TEST(DrawCollector, MergesNeighboursWithTheSameTextureAndMaterial) {
    SceneGraph graph;
    const auto a = Texture::from_image(Image(4, 4));
    const auto b = Texture::from_image(Image(4, 4));
    auto material = std::make_shared<Material>();
    material->flash_amount = 1.0f;
    // The six sprites give four runs: a a a (3 * 6 = 18 vertices), b, a, and the last a, which
    // sprite 5's material splits off. The a after b must not join the first run, as it would then
    // be drawn before b.
    const std::shared_ptr<Texture> order[] = {a, a, a, b, a, a};
    std::vector<Sprite*> sprites;
    for (const auto& tex : order) {
        sprites.push_back(graph.root()->add_new_child<Sprite>());
        sprites.back()->set_texture(tex);
    }
    sprites[5]->set_material(material);

    const DrawList merged = collect(graph, true);
    ASSERT_EQ(merged.commands.size(), 4u);
    EXPECT_EQ(merged.commands[0].vertex_count, 18u);
    EXPECT_EQ(merged.commands[1].texture, b.get());
    EXPECT_EQ(merged.commands[2].vertex_count, 6u);
    EXPECT_EQ(merged.commands[3].material, material->params());
    EXPECT_EQ(merged.vertices.size(), 36u);

    // The same tree without merging keeps one command for each sprite, which shows that the four
    // above come from merging and not from dropped sprites.
    EXPECT_EQ(collect(graph, false).commands.size(), 6u);
}

TEST(DrawCollector, SortingMovesEachCommandsVerticesWithIt) {
    SceneGraph graph;
    // z falls and rises along the tree, so the list must be reordered, then merged into one
    // run (no textures, no materials).
    std::vector<std::pair<int, float>> expected;
    for (int i = 0; i < 12; ++i) {
        // Gives -2, 0, 2, -1, 1 for the first five and then repeats, so each z from -2 to 2 is met
        // at least twice and ties have to keep tree order.
        const int z = (i * 7) % 5 - 2;
        // Sixteenths are exact in a float, so the ids can be compared with plain equality.
        const float id = static_cast<float>(i) / 16.0f;
        rect(graph.root(), id, z);
        expected.emplace_back(z, id);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const DrawList list = collect(graph, true);
    // A difference in z alone does not split a run once the vertices lie in draw order, so five z
    // values still end up in one command.
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.vertices.size(), 12u * 6u);
    for (size_t i = 0; i < 12; ++i) {
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(list.vertices[i * 6 + k].color.r, expected[i].second) << i;
        }
    }
}

// One collector kept over frames (as the viewport keeps it) draws each frame exactly as a new one
// would, while the pairs of layer and z in use come and go and the drawing grows and shrinks.
TEST(DrawCollector, AKeptCollectorDrawsEachFrameAsANewOne) {
    SceneGraph graph;
    ScreenLayer* hud = screen_layer(graph.root(), 3);
    std::vector<ColorRect*> rects;
    for (int i = 0; i < 24; ++i) {
        rects.push_back(rect(i % 4 == 0 ? static_cast<Node*>(hud) : graph.root(),
                             static_cast<float>(i) / 32.0f));
    }
    // set_merge() is not called here, yet the command counts must match those of a merging
    // collector, so this test also relies on merging being the default.
    DrawCollector kept;
    const Viewport& viewport = graph.extension<Viewport>();
    for (int frame = 0; frame < 8; ++frame) {
        for (size_t i = 0; i < rects.size(); ++i) {
            // The z values shift each frame and range from -2 to 6, so a bucket left over from the
            // last frame would show up as a wrong order or as extra vertices.
            rects[i]->set_z_index(static_cast<int>((i * 5 + static_cast<size_t>(frame)) % 7) -
                                  frame % 3);
            // Frame 4 hides everything: the kept collector has to give an empty list and then
            // recover in frame 5. In the other frames about a fifth of the rectangles are hidden,
            // a different fifth each time.
            rects[i]->set_visible((i + static_cast<size_t>(frame)) % 5 != 0 && frame != 4);
        }
        DrawList from_kept;
        kept.collect(graph.root(), viewport.world_transform(), viewport.view_origin(), from_kept);
        const DrawList fresh = collect(graph, true);
        ASSERT_EQ(from_kept.commands.size(), fresh.commands.size()) << frame;
        for (size_t c = 0; c < fresh.commands.size(); ++c) {
            EXPECT_EQ(from_kept.commands[c].first_vertex, fresh.commands[c].first_vertex);
            EXPECT_EQ(from_kept.commands[c].vertex_count, fresh.commands[c].vertex_count);
            EXPECT_EQ(from_kept.commands[c].z_index, fresh.commands[c].z_index);
        }
        EXPECT_EQ(drawn_ids(from_kept), drawn_ids(fresh)) << frame;
        ASSERT_EQ(from_kept.vertices.size(), fresh.vertices.size()) << frame;
        // The ids above cover only the first vertex of each run, so nodes swapped inside a run are
        // caught only here.
        for (size_t v = 0; v < fresh.vertices.size(); ++v) {
            ASSERT_EQ(from_kept.vertices[v].color.r, fresh.vertices[v].color.r) << frame;
        }
    }
}

// The viewport keeps its collector and its list: each frame's vertices are written where the
// last frame's stood, while pairs of layer and z come and go between and before the others and
// their drawing grows past what it was. What is drawn is checked against the tree itself.
TEST(DrawCollector, AKeptListHoldsEachFrameInDrawOrder) {
    SceneGraph graph;
    constexpr int RECTS = 40;
    // The second half goes partly into a screen layer that comes after the first in the tree.
    const auto in_hud = [](int i) { return i >= RECTS / 2 && i % 3 == 0; };
    std::vector<ColorRect*> rects;
    ScreenLayer* hud = nullptr;
    for (int i = 0; i < RECTS; ++i) {
        // The layer is made before the first index that in_hud() accepts, 21, so hud is never null
        // when it is used as a parent.
        if (i == RECTS / 2) hud = screen_layer(graph.root(), 3);
        rects.push_back(rect(in_hud(i) ? static_cast<Node*>(hud) : graph.root(),
                             static_cast<float>(i) / 64.0f));
    }
    DrawCollector collector;
    DrawList list;
    const Viewport& viewport = graph.extension<Viewport>();
    for (int frame = 0; frame < 12; ++frame) {
        struct Drawn {
            int layer, z, index;
        };
        // The expected order is worked out without the collector: visible rectangles are added by
        // index, which is tree order within a layer, and then sorted stably by layer and z.
        std::vector<Drawn> expected;
        for (int i = 0; i < RECTS; ++i) {
            // Fewer z levels at first and more later, so new ones arrive below the others.
            const int z = (i * 7 + frame) % (2 + frame / 2) - frame / 3;
            // The divisor runs through 2, 3, 4, 5 and starts again, so the number drawn climbs
            // from 20 of 40 in frame 0 to 32 in frame 3 and falls back to 20 in frame 4.
            const bool visible = (i + frame) % (frame % 4 + 2) != 0;
            rects[static_cast<size_t>(i)]->set_z_index(z);
            rects[static_cast<size_t>(i)]->set_visible(visible);
            if (visible) expected.push_back({in_hud(i) ? 3 : 0, z, i});
        }
        std::stable_sort(expected.begin(), expected.end(), [](const Drawn& a, const Drawn& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.z < b.z;
        });
        // The list still holds the last frame when it is passed in. The size check below fails if
        // collect() adds to it or leaves old vertices at its end.
        collector.collect(graph.root(), viewport.world_transform(), viewport.view_origin(), list);
        ASSERT_EQ(list.vertices.size(), expected.size() * 6) << frame;
        for (size_t k = 0; k < expected.size(); ++k) {
            for (size_t v = 0; v < 6; ++v) {
                ASSERT_EQ(list.vertices[k * 6 + v].color.r,
                          static_cast<float>(expected[k].index) / 64.0f)
                    << "frame " << frame << ", rect " << k;
            }
        }
        // The commands have to cover the vertices from first to last with no gap or overlap,
        // whatever was written there before.
        uint32_t next = 0;
        for (const DrawCommand& c : list.commands) {
            EXPECT_EQ(c.first_vertex, next) << frame;
            next += c.vertex_count;
        }
        EXPECT_EQ(next, list.vertices.size()) << frame;
    }
}

// Draws in its own local coordinates, with one line and one filled circle, so the test can check
// that the collector applies the node's transform and tint to custom drawing.
class CrossDrawer : public Transformable {
public:
    void _draw(Canvas& canvas) override {
        canvas.draw_line({-2, 0}, {2, 0}, Color(1, 0, 0, 1));
        canvas.draw_circle({0, 0}, 1.0f, Color(0, 1, 0, 1), true, 1.0f, 8);
    }
};

TEST(DrawCollector, CustomDrawingLandsAtTheNodeWithItsTint) {
    SceneGraph graph;
    auto* holder = graph.root()->add_new_child<Transformable>();
    holder->set_position({100, 50});
    holder->set_modulate(Color(0.5f, 0.5f, 0.5f, 1.0f));
    auto* cross = holder->add_new_child<CrossDrawer>();
    cross->set_position({10, 0});
    const DrawList list = collect(graph, true);
    ASSERT_EQ(list.commands.size(), 1u);  // one node, one texture: one run
    // The line is one quad of 6 vertices, and the circle of 8 segments is 8 triangles, 24
    // vertices.
    EXPECT_EQ(list.vertices.size(), 6u + 24u);
    // The node stands at (100, 50) + (10, 0) = (110, 50). The line starts 2 to the left of that,
    // and its first corner lies half a unit off its axis, hence (108, 50.5). Vertex 6 is the first
    // of the circle, at its centre.
    EXPECT_EQ(list.vertices[0].position, Vector2(108.0f, 50.5f));
    EXPECT_EQ(list.vertices[0].color, Color(0.5f, 0, 0, 1));
    EXPECT_EQ(list.vertices[6].position, Vector2(110.0f, 50.0f));
}

}  // namespace
}  // namespace tarvik
