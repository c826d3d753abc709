// Overlap areas: entered/exited once per physics step by comparing overlaps, whatever made them
// change (enabling, moving, re-masking, resizing), listeners that free things, and the shapes
// under rotation and scale.
#include "engine/physics/overlap_area.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/static_body.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Drives overlap areas one physics step at a time and compares the reported events with exact
// lists of strings. record() turns an area's four signals into lines such as "enter:Crate" in a
// Trace, add() builds a named object with one collider, and Scene joins both into a ready area and
// crate. Scene::step() runs a step and hands over what was recorded since the last call, so a test
// changes something, steps, and checks the whole result, with an empty Trace meaning that nothing
// was reported.
constexpr uint32_t WORLD = 1, BODY = 4, HURTBOX = 32;
using Trace = std::vector<std::string>;

// The listeners keep the bare trace pointer, so the trace must still exist whenever the area
// reports. The name is copied into the string at the time of the event, which lets the text
// outlive the node.
void record(OverlapArea* area, Trace* trace) {
    area->body_entered.connect([trace](Node* n) { trace->push_back("enter:" + n->name()); });
    area->body_exited.connect([trace](Node* n) { trace->push_back("exit:" + n->name()); });
    area->area_entered.connect(
        [trace](OverlapArea* a) { trace->push_back("area_enter:" + a->name()); });
    area->area_exited.connect(
        [trace](OverlapArea* a) { trace->push_back("area_exit:" + a->name()); });
}

template <class T>
T* add(Node* parent, const std::string& name, Vector2 at, const ShapeDef& shape) {
    // The tree owns the new object and the caller gets a plain pointer. Layers and masks are not
    // set here, so callers choose them before the first step.
    auto* object = parent->add_new_child<T>();
    object->set_name(name);
    // The template keyword is needed because the type of object depends on T; without it the <
    // would be parsed as less-than.
    object->template add_new_child<Collider>(shape);
    object->set_position(at);
    return object;
}

// An area at the origin (mask BODY) and a body "Crate" inside it.
struct Scene {
    // Declared ahead of graph so that it is destroyed after it: the area's listeners point here
    // for as long as the area lives. graph in turn precedes area and body, whose initialisers use
    // its root.
    Trace trace;
    SceneGraph graph;
    OverlapArea* area =
        add<OverlapArea>(graph.root(), "Zone", {0, 0}, ShapeDef::rectangle({40, 40}));
    StaticBody* body =
        add<StaticBody>(graph.root(), "Crate", {10, 0}, ShapeDef::rectangle({10, 10}));
    Scene() {
        area->set_collision_mask(BODY);
        body->set_collision_layer(BODY);
        record(area, &trace);
    }
    // Swapping empties the shared trace, so each call returns just the events since the previous
    // one. An event raised between two steps would show up in the next result as well.
    Trace step() {
        graph.step_physics(1);
        Trace out;
        out.swap(trace);
        return out;
    }
};

TEST(OverlapArea, ReportsEnterAndExitOncePerStep) {
    Scene s;
    // The crate starts inside the zone, so it is first moved out and one step is run, its result
    // ignored, to give the test a known outside state.
    s.body->set_position({200, 0});
    s.step();
    s.body->set_position({10, 0});
    EXPECT_TRUE(s.trace.empty()) << "nothing before the step";
    EXPECT_EQ(s.step(), Trace{"enter:Crate"});
    EXPECT_EQ(s.area->overlapping_bodies(), std::vector<Node*>{s.body});
    EXPECT_TRUE(s.area->overlaps_body(s.body));
    EXPECT_EQ(s.step(), Trace{});
    s.body->set_position({19.5f, 0});  // still overlapping by half a pixel
    EXPECT_EQ(s.step(), Trace{});
    // The zone ends at x 20 and the crate's left edge is now 25 - 5 = 20. Shared edges do not
    // count as an overlap, so this is an exit.
    s.body->set_position({25, 0});  // only touching the edge
    EXPECT_EQ(s.step(), Trace{"exit:Crate"});
    EXPECT_TRUE(s.area->overlapping_bodies().empty());
}

TEST(OverlapArea, ReportsWhatIsAlreadyInside) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> turn_off;
        std::function<void(Scene&)> turn_on;
        // False for removal from the tree: the area then drops its overlaps without an exit event,
        // yet reports the crate as new once it is back.
        bool exit_reported;
    };
    const Case cases[] = {
        {"monitoring switched", [](Scene& s) { s.area->set_monitoring(false); },
         [](Scene& s) { s.area->set_monitoring(true); }, true},
        {"area processing disabled",
         [](Scene& s) { s.area->set_process_mode(ProcessMode::DISABLED); },
         [](Scene& s) { s.area->set_process_mode(ProcessMode::INHERIT); }, true},
        {"body processing disabled",
         [](Scene& s) { s.body->set_process_mode(ProcessMode::DISABLED); },
         [](Scene& s) { s.body->set_process_mode(ProcessMode::INHERIT); }, true},
        {"area moved away and back",
         [](Scene& s) {
             s.area->set_position({500, 0});
         },
         [](Scene& s) {
             s.area->set_position({0, 0});
         },
         true},
        {"area re-masked", [](Scene& s) { s.area->set_collision_mask(WORLD); },
         [](Scene& s) { s.area->set_collision_mask(WORLD | BODY); }, true},
        {"body re-layered", [](Scene& s) { s.body->set_collision_layer(HURTBOX); },
         [](Scene& s) { s.body->set_collision_layer(BODY); }, true},
        {"area shape shrunk and grown",
         [](Scene& s) {
             // Shrinks the zone to -2..2 while the crate covers x 5..15, so they part without
             // either being moved.
             s.area->colliders()[0]->set_size({4, 4});
         },
         [](Scene& s) {
             s.area->colliders()[0]->set_size({40, 40});
         },
         true},
        {"body shape disabled", [](Scene& s) { s.body->colliders()[0]->set_disabled(true); },
         [](Scene& s) { s.body->colliders()[0]->set_disabled(false); }, true},
        {"area removed from the tree and added again",
         [](Scene& s) { s.graph.root()->remove_child(s.area).release(); },
         [](Scene& s) { s.graph.root()->add_child(std::unique_ptr<Node>(s.area)); }, false},
    };
    for (const Case& c : cases) {
        Scene s;
        // Switching off before the first step shows that a crate lying inside from the start is
        // not reported until the area can see it. The later off and on repeat this from a state
        // with a known overlap.
        c.turn_off(s);
        EXPECT_EQ(s.step(), Trace{}) << c.name << ": off from the start";
        c.turn_on(s);
        EXPECT_EQ(s.step(), Trace{"enter:Crate"}) << c.name;
        EXPECT_EQ(s.step(), Trace{}) << c.name;
        c.turn_off(s);
        EXPECT_EQ(s.step(), c.exit_reported ? Trace{"exit:Crate"} : Trace{}) << c.name;
        EXPECT_TRUE(s.area->overlapping_bodies().empty()) << c.name;
        // Also needed for ownership: the removal case releases the area from its unique_ptr, and
        // turn_on is what gives it back to the tree. Each turn_off therefore has to be followed by
        // a turn_on.
        c.turn_on(s);
        EXPECT_EQ(s.step(), Trace{"enter:Crate"}) << c.name << ", again";
    }
}

// An area that nothing near has disturbed for a while is not scanned again, so this checks that
// every way of arriving in (or leaving) a still area after quiet steps is still seen, and that a
// change far away disturbs nothing. `outside` holds the crate while it is out of the tree.
TEST(OverlapArea, StillAreaSeesWhatComesAndGoesAfterQuietSteps) {
    using Move = std::function<void(Scene&, std::unique_ptr<Node> & outside)>;
    // Both moves must leave their last change unstepped, because the loop runs the step that is
    // expected to report it. Steps taken inside a move have to be silent and are checked there.
    struct Case {
        const char* name;
        Move arrive;
        Move leave;
    };
    const Case cases[] = {
        {"teleported in from far away",
         [](Scene& s, auto&) {
             s.body->set_position({10, 0});
         },
         [](Scene& s, auto&) {
             s.body->set_position({5000, 0});
         }},
        {"walked in a few pixels at a time",
         [](Scene& s, auto&) {
             // Goes through x 100, 94, ... 34. At 34 the crate's left edge is at 29, still 9 px
             // from the zone's edge at 20; the move to 24 then puts it at 19, one px inside.
             for (float x = 100; x > 30; x -= 6) {
                 s.body->set_position({x, 0});
                 EXPECT_EQ(s.step(), Trace{}) << "still outside at " << x;
             }
             s.body->set_position({24, 0});
         },
         [](Scene& s, auto&) {
             s.body->set_position({26, 0});
         }},
        {"carried in by a moving parent",
         [](Scene& s, auto&) {
             auto* cart = s.graph.root()->add_new_child<Transformable>();
             cart->set_position({3000, 0});
             s.body->reparent(cart);
             // Local to the cart, so the crate is at x 3010 in the world. Moving the cart to 0
             // brings it to 10 without another call on the crate itself.
             s.body->set_position({10, 0});
             EXPECT_EQ(s.step(), Trace{}) << "the cart is still far away";
             cart->set_position({0, 0});
         },
         [](Scene& s, auto&) {
             static_cast<Transformable*>(s.body->parent())->set_position({-900, 0});
         }},
        {"added to the tree inside it",
         [](Scene& s, std::unique_ptr<Node>& outside) {
             // The caller's pointer owns the crate while it is out of the tree, which keeps s.body
             // valid for the calls that follow.
             outside = s.graph.root()->remove_child(s.body);
             EXPECT_EQ(s.step(), Trace{}) << "out of the tree";
             s.body->set_position({10, 0});
             s.graph.root()->add_child(std::move(outside));
         },
         [](Scene& s, std::unique_ptr<Node>& outside) {
             // Unlike an area that leaves the tree, a body that leaves it is reported as an exit
             // by the area that held it. The crate stays alive in outside, so the checks after the
             // step can still pass its pointer.
             outside = s.body->parent()->remove_child(s.body);
         }},
    };
    for (const Case& c : cases) {
        Scene s;
        std::unique_ptr<Node> outside;
        auto* far_away = add<StaticBody>(s.graph.root(), "Far", {3000, 0}, ShapeDef::circle(3));
        // On the layer the zone's mask looks for, so distance alone keeps this body out of the
        // reports.
        far_away->set_collision_layer(BODY);
        s.body->set_position({5000, 0});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.step(), Trace{}) << c.name << ": quiet";
        far_away->set_position({3100, 0});
        EXPECT_EQ(s.step(), Trace{}) << c.name << ": a move far away";
        c.arrive(s, outside);
        EXPECT_EQ(s.step(), Trace{"enter:Crate"}) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.step(), Trace{}) << c.name << ": resting inside";
        EXPECT_TRUE(s.area->overlaps_body(s.body)) << c.name;
        c.leave(s, outside);
        EXPECT_EQ(s.step(), Trace{"exit:Crate"}) << c.name;
        EXPECT_FALSE(s.area->overlaps_body(s.body)) << c.name;
    }
}

// A move is heard only by areas whose mask sees the mover; a change of layer in the same step
// must still reach the areas it brings the body into or takes it out of.
TEST(OverlapArea, ReLayeringAndMovingInOneStepAreBothHeard) {
    Scene s;
    Trace wide_trace;
    // Shares the zone's centre and is larger, so the crate stays inside both shapes throughout.
    // With one area on BODY and the other on HURTBOX, a change of layer has to take it out of one
    // and into the other.
    auto* wide = add<OverlapArea>(s.graph.root(), "Wide", {0, 0}, ShapeDef::rectangle({400, 400}));
    wide->set_collision_mask(HURTBOX);
    record(wide, &wide_trace);
    // Drains the second trace without running a step, so it has to be called after s.step().
    const auto wide_step = [&] {
        Trace out;
        out.swap(wide_trace);
        return out;
    };
    s.body->set_collision_layer(HURTBOX);
    EXPECT_EQ(s.step(), Trace{});
    EXPECT_EQ(wide_step(), Trace{"enter:Crate"});
    s.body->set_position({12, 0});
    EXPECT_EQ(s.step(), Trace{}) << "off the zone's mask";

    // Layer first, then position; the block after this one makes the same two changes in the
    // opposite order. Neither order may lose the enter or the exit.
    s.body->set_collision_layer(BODY);
    s.body->set_position({14, 0});
    EXPECT_EQ(s.step(), Trace{"enter:Crate"});
    EXPECT_EQ(wide_step(), Trace{"exit:Crate"});
    s.body->set_position({16, 0});
    EXPECT_EQ(s.step(), Trace{});

    s.body->set_position({-10, 0});
    s.body->set_collision_layer(HURTBOX);
    EXPECT_EQ(s.step(), Trace{"exit:Crate"});
    EXPECT_EQ(wide_step(), Trace{"enter:Crate"});

    s.body->set_collision_layer(BODY);
    EXPECT_EQ(s.step(), Trace{"enter:Crate"});
    EXPECT_EQ(wide_step(), Trace{"exit:Crate"});
    s.body->set_collision_layer(HURTBOX);
    // Holding the removed crate keeps it alive through the step that reports its exit by name.
    // Since layer and removal fall between the same two steps, the wide area never sees it on
    // HURTBOX.
    const std::unique_ptr<Node> removed = s.graph.root()->remove_child(s.body);
    EXPECT_EQ(s.step(), Trace{"exit:Crate"});
    EXPECT_TRUE(s.area->overlapping_bodies().empty());
    EXPECT_EQ(wide_step(), Trace{}) << "it left before it could enter";
}

TEST(OverlapArea, AreasFindOnlyMonitorableAreasOnTheirMask) {
    Scene s;
    auto* hurtbox = add<OverlapArea>(s.graph.root(), "Hurtbox", {-5, 0}, ShapeDef::circle(6));
    hurtbox->set_collision_layer(HURTBOX);
    // Detecting and being detectable are separate switches: with monitoring off throughout, the
    // zone's view of this area changes with monitorable alone.
    hurtbox->set_monitoring(false);  // detectable, detects nothing
    hurtbox->set_monitorable(false);
    Trace hurt_trace;
    record(hurtbox, &hurt_trace);
    s.area->set_collision_mask(HURTBOX);
    s.step();
    EXPECT_TRUE(s.area->overlapping_areas().empty());
    hurtbox->set_monitorable(true);
    EXPECT_EQ(s.step(), Trace{"area_enter:Hurtbox"});
    EXPECT_EQ(s.area->overlapping_areas(), std::vector<OverlapArea*>{hurtbox});
    EXPECT_TRUE(s.area->overlaps_area(hurtbox));
    hurtbox->set_monitorable(false);
    EXPECT_EQ(s.step(), Trace{"area_exit:Hurtbox"});
    EXPECT_TRUE(hurt_trace.empty()) << "a non-monitoring area hears nothing";
}

TEST(OverlapArea, ListenersMayFreeOrMoveAnything) {
    Scene s;
    s.body->set_position({500, 0});
    auto* second = add<StaticBody>(s.graph.root(), "Second", {500, 0}, ShapeDef::circle(3));
    auto* third = add<StaticBody>(s.graph.root(), "Third", {500, 0}, ShapeDef::circle(3));
    second->set_collision_layer(BODY);
    third->set_collision_layer(BODY);
    auto* other_area = add<OverlapArea>(s.graph.root(), "Other", {0, 0}, ShapeDef::circle(30));
    other_area->set_collision_mask(BODY);
    record(other_area, &s.trace);
    s.step();

    // The first report frees the second body, the other area and, at the end of the frame,
    // the listening area itself, and moves the third body away.
    s.area->body_entered.connect([&](Node* n) {
        // The frees below may run once only, as second and other_area dangle afterwards. The same
        // listener is called again for the third body, and this check turns that call away.
        if (n != s.body) return;
        s.graph.root()->remove_child(second).reset();
        s.graph.root()->remove_child(other_area).reset();
        // The third body is still reported in this step although it is already far away: its entry
        // was found before the listeners ran. A freed body's entry is dropped instead.
        third->set_position({900, 0});
        // Deferred, unlike the two resets above, so the area can finish its reports for this step.
        // It is gone by the next one, which is why no exit follows for the third body.
        s.area->queue_free();
    });
    for (Node* n : std::vector<Node*>{s.body, second, third})
        static_cast<StaticBody*>(n)->set_position({0, 0});
    const Trace first = s.step();
    EXPECT_EQ(first, (Trace{"enter:Crate", "enter:Third"}))
        << "the freed body's and area's events are dropped";
    EXPECT_EQ(s.step(), Trace{});
    EXPECT_EQ(s.graph.root()->child_count(), 2u) << "the crate and the third body are left";
}

TEST(OverlapArea, NothingIsReportedWhilePaused) {
    Scene s;
    // The crate is inside from the start, so the pause holds back a real entry. It is postponed,
    // not lost: the first step after the pause reports it.
    s.graph.set_paused(true);
    EXPECT_EQ(s.step(), Trace{});
    s.graph.set_paused(false);
    EXPECT_EQ(s.step(), Trace{"enter:Crate"});
}

TEST(OverlapArea, ShapesFollowRotationAndScale) {
    struct Case {
        const char* name;
        float rotation;
        Vector2 scale;
        Vector2 ball;
        bool overlaps;
    };
    const Vector2 diagonal = Vector2{1, 1}.normalized();
    // The beam reaches 20 px to each side and 2 px up and down, and the ball adds 1.5 px. Turned
    // by 45 degrees, its axis passes 19 * sin 45 = 13.4 px from a ball at (19, 0), well beyond
    // 3.5. Stretched, it ends at x 40: a ball at 37 overlaps, while one at 43 begins at 41.5.
    const Case cases[] = {
        {"unrotated, at the end", 0.0f, {1, 1}, {19, 0}, true},
        {"unrotated, below the end", 0.0f, {1, 1}, {19, 8}, false},
        {"turned 45 degrees, along it", math::PI / 4, {1, 1}, diagonal * 19.0f, true},
        {"turned 45 degrees, old end", math::PI / 4, {1, 1}, {19, 0}, false},
        {"stretched twice as long", 0.0f, {2, 1}, {37, 0}, true},
        {"stretched, beyond", 0.0f, {2, 1}, {43, 0}, false},
        {"mirrored", 0.0f, {-1, 1}, {-19, 0}, true},
    };
    for (const Case& c : cases) {
        Trace trace;
        SceneGraph graph;
        auto* beam = add<OverlapArea>(graph.root(), "Beam", {0, 0}, ShapeDef::rectangle({40, 4}));
        beam->set_rotation(c.rotation);
        beam->set_scale(c.scale);
        beam->set_collision_mask(BODY);
        auto* ball = add<StaticBody>(graph.root(), "Ball", c.ball, ShapeDef::circle(1.5f));
        ball->set_collision_layer(BODY);
        graph.step_physics(1);
        EXPECT_EQ(beam->overlaps_body(ball), c.overlaps) << c.name;
    }
}

TEST(OverlapArea, TileLayersAreBodiesAndTogglingWorldPassesWalls) {
    SceneGraph graph;
    auto set = std::make_shared<TileSet>();
    set->add_physics_layer(WORLD, 0);
    auto source = std::make_unique<TileAtlasSource>("strip", TileCoords{16, 16});
    source->create_tile({0, 0})->add_collision_polygon(0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
    set->add_source(std::move(source), 0);
    auto* tiles = graph.root()->add_new_child<TileLayer>();
    tiles->set_name("Tiles");
    tiles->set_tile_set(set);
    TileTextMap::paint(*tiles, {"....#....", "....#...."}, {{'#', {0, 0}}});

    Trace trace;
    auto* shot = add<OverlapArea>(graph.root(), "Shot", {40, 8}, ShapeDef::rectangle({6, 2}));
    shot->set_collision_mask(WORLD | HURTBOX);
    record(shot, &trace);
    graph.step_physics(1);
    EXPECT_TRUE(trace.empty());
    shot->set_collision_mask(HURTBOX);  // passing through the wall
    // Column 4 of the map covers x 64..80, and the shot now covers 69..75, fully inside the wall.
    // Without WORLD in its mask it reports nothing there.
    shot->set_position({72, 8});
    graph.step_physics(1);
    EXPECT_TRUE(trace.empty());
    // Restoring the bit is enough for an entry, with no further move. The reported body is the
    // whole layer node, not a single tile.
    shot->set_collision_mask(WORLD | HURTBOX);
    graph.step_physics(1);
    EXPECT_EQ(trace, Trace{"enter:Tiles"});
    EXPECT_EQ(shot->overlapping_bodies(), std::vector<Node*>{tiles});
}

}  // namespace
}  // namespace tarvik
