// The areas' overlap bookkeeping skips scans and marks that cannot change an answer (areas
// clear of a move, areas not monitoring, scans that find nothing as before). This drives a
// crowd of moving and still bodies and areas through random moves, teleports, re-layering,
// toggles, resizes and trips out of the tree, with edges that often touch exactly, and after
// every step compares each area's lists and the signals it emitted with a fresh shape query.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// A small fixed generator, so a failure repeats.
struct Lcg {
    uint32_t state;
    // Returns a value from 0 to n - 1; n must not be 0. The state wraps modulo 2^32, and the shift
    // drops the lowest 8 bits, which repeat with short periods in such a generator. From state 1,
    // the next state is 1015568748, shifted 3967065, so next(10) gives 5.
    uint32_t next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

// The scene under test together with what its signals have reported. Two index spaces run side by
// side: objects and outside share one, while areas, heard_bodies and heard_areas share the other,
// and area_index leads from an object to the second. The raw pointers stay valid because a node is
// owned either by the graph or, while removed, by its entry in outside. Connected slots hold this,
// so a Crowd must stay where it was built.
struct Crowd {
    SceneGraph graph;
    std::vector<PhysicsObject*> objects;  // bodies and areas, moving or still
    std::vector<OverlapArea*> areas;
    std::vector<std::unique_ptr<Node>> outside;  // by object index while out of the tree
    /// What each area's signals say it overlaps now.
    std::vector<std::set<Node*>> heard_bodies, heard_areas;

    template <class T>
    T* add(Vector2 at, Vector2 size, uint32_t layer) {
        auto* o = graph.root()->add_new_child<T>();
        o->set_name("o" + std::to_string(objects.size()));
        // Each object gets exactly one collider, and the rest of the test relies on finding it at
        // colliders()[0].
        o->template add_new_child<Collider>(ShapeDef::rectangle(size));
        o->set_position(at);
        o->set_collision_layer(layer);
        objects.push_back(o);
        return o;
    }
    OverlapArea* add_area(Vector2 at, Vector2 size, uint32_t layer, uint32_t mask) {
        auto* a = add<OverlapArea>(at, size, layer);
        a->set_collision_mask(mask);
        const size_t i = areas.size();
        areas.push_back(a);
        heard_bodies.emplace_back();
        heard_areas.emplace_back();
        // The slots keep the index, not a reference to the set, because later add_area calls grow
        // these vectors and may move their elements.
        a->body_entered.connect([this, i](Node* n) { heard_bodies[i].insert(n); });
        a->body_exited.connect([this, i](Node* n) { heard_bodies[i].erase(n); });
        a->area_entered.connect([this, i](OverlapArea* n) { heard_areas[i].insert(n); });
        a->area_exited.connect([this, i](OverlapArea* n) { heard_areas[i].erase(n); });
        return a;
    }
    size_t area_index(const PhysicsObject* o) const {
        // For an object that is not an area, find reaches the end and the result is areas.size(),
        // which callers must test before indexing.
        return static_cast<size_t>(std::find(areas.begin(), areas.end(), o) - areas.begin());
    }
    bool in_tree(size_t i) const { return outside[i] == nullptr; }

    // Works out from scratch what an area should overlap, bodies or areas according to the flag,
    // using none of its bookkeeping. An area that is not monitoring, or whose only collider is
    // disabled, should list nothing, so no query is made for it.
    std::set<Node*> expected(OverlapArea* a, bool bodies) {
        std::set<Node*> out;
        if (!a->monitoring()) return out;
        const Collider* c = a->colliders()[0];
        if (c->disabled()) return out;
        ShapeQuery q;
        q.shape = c->shape();
        q.transform = c->global_transform();
        q.collision_mask = a->collision_mask();
        q.collide_with_bodies = bodies;
        q.collide_with_areas = !bodies;
        // An area overlaps its own shape, so without this it could turn up among its own results.
        q.exclude = {a->instance_id()};
        // Far above the ten objects in the crowd, so the limit never cuts an answer short.
        q.max_results = 1000;
        for (const ShapeResult& r : graph.extension<PhysicsWorld>().intersect_shape(q))
            out.insert(r.collider.get());
        return out;
    }
};

template <class T>
std::set<Node*> as_set(const std::vector<T*>& v) {
    // Drops the order of the list, which the comparison does not depend on; a duplicate in the
    // list would vanish here too.
    return {v.begin(), v.end()};
}

TEST(AreaBookkeeping, EveryAreaAgreesWithAFreshQueryAfterEveryStep) {
    constexpr uint32_t LAYERS[] = {1, 2, 4};
    for (uint32_t seed : {1u, 7u, 2024u}) {
        Crowd c;
        // Still areas of several masks, one of them not monitoring, in the same few cells as
        // everything else.
        c.add_area({40, 40}, {30, 30}, 1, 1 | 2);
        c.add_area({100, 40}, {20, 60}, 2, 4);
        c.add_area({60, 110}, {80, 10}, 4, 1 | 2 | 4);
        c.add_area({150, 150}, {40, 40}, 2, 2)->set_monitoring(false);
        c.add_area({10, 150}, {20, 20}, 1, 2 | 4)->set_monitorable(false);
        // The first five objects stay put: walks, teleports, layer changes, shape toggles and
        // removals pick an index from here on. Resizes, mask changes and the monitoring toggles
        // may still hit the still ones, so their areas also have to notice changes to themselves.
        const size_t still = c.objects.size();
        c.add<StaticBody>({0, 0}, {10, 10}, 1);
        c.add<KinematicBody>({120, 120}, {12, 8}, 2);
        c.add<StaticBody>({80, 80}, {6, 20}, 4);
        c.add_area({20, 100}, {10, 10}, 1, 1 | 2 | 4);
        c.add_area({140, 20}, {16, 16}, 2, 1);
        // Comes after the last add, so every object has an entry. The new entries are null, which
        // means all objects start inside the tree.
        c.outside.resize(c.objects.size());
        const size_t count = c.objects.size();
        Lcg rng{seed};
        for (int step = 0; step < 1000; ++step) {
            // Two actions come before each physics step, so one object may be changed twice, or
            // even leave the tree and return, with no step between.
            for (int a = 0; a < 2; ++a) {
                const size_t i = still + rng.next(static_cast<uint32_t>(count - still));
                // With 5 still objects out of 10, this gives an index from 5 to 9. The object may
                // be out of the tree at the time, in which case it is changed there and returns
                // with its new state.
                PhysicsObject* o = c.objects[i];
                const size_t any = rng.next(static_cast<uint32_t>(count));
                switch (rng.next(10)) {
                    case 0:
                    case 1:
                    case 2: {  // a walk of half pixels, so edges meet exactly now and then
                        // next(9) gives 0 to 8, so each axis moves by -2 to 2 in steps of 0.5.
                        // Halves are exact in float, so edges can coincide without rounding.
                        // Braced initialisers are evaluated left to right, which keeps the draws
                        // in a fixed order.
                        const Vector2 d{static_cast<float>(rng.next(9)) * 0.5f - 2.0f,
                                        static_cast<float>(rng.next(9)) * 0.5f - 2.0f};
                        o->set_position(o->position() + d);
                        break;
                    }
                    case 3:
                        // Anywhere from -30 to 229 on each axis, so an object can jump clear
                        // across the crowd or outside it in one step.
                        o->set_position({static_cast<float>(rng.next(260)) - 30.0f,
                                         static_cast<float>(rng.next(260)) - 30.0f});
                        break;
                    case 4:
                        o->set_collision_layer(LAYERS[rng.next(3)]);
                        break;
                    case 5: {
                        Collider* col = o->colliders()[0];
                        col->set_disabled(!col->disabled());
                        break;
                    }
                    case 6:
                        // Sides from 4 to 43, applied to any of the ten objects, so an overlap can
                        // begin or end with nothing having moved.
                        c.objects[any]->colliders()[0]->set_size(
                            {4.0f + static_cast<float>(rng.next(40)),
                             4.0f + static_cast<float>(rng.next(40))});
                        break;
                    case 7:
                        if (c.in_tree(i)) {
                            // remove_child hands over ownership, and keeping it in outside keeps
                            // the pointers in objects and areas alive until the node goes back.
                            c.outside[i] = c.graph.root()->remove_child(o);
                            const size_t ai = c.area_index(o);
                            if (ai < c.areas.size()) {
                                // What was heard before the removal no longer counts: once back in
                                // the tree, the area has to announce its overlaps anew to match
                                // the query.
                                c.heard_bodies[ai].clear();
                                c.heard_areas[ai].clear();
                            }
                        } else {
                            // The move leaves outside[i] null, which is what in_tree reads as
                            // being in the tree again.
                            c.graph.root()->add_child(std::move(c.outside[i]));
                        }
                        break;
                    case 8: {
                        OverlapArea* area =
                            c.areas[rng.next(static_cast<uint32_t>(c.areas.size()))];
                        if (rng.next(2) == 0) {
                            area->set_monitoring(!area->monitoring());
                        } else {
                            area->set_monitorable(!area->monitorable());
                        }
                        break;
                    }
                    default: {
                        OverlapArea* area =
                            c.areas[rng.next(static_cast<uint32_t>(c.areas.size()))];
                        // Both draws may pick the same layer, so the mask holds one or two bits.
                        // The operands may be evaluated in either order, but OR gives the same
                        // mask both ways.
                        area->set_collision_mask(LAYERS[rng.next(3)] | LAYERS[rng.next(3)]);
                        break;
                    }
                }
            }
            c.graph.step_physics(1);
            for (size_t ai = 0; ai < c.areas.size(); ++ai) {
                OverlapArea* a = c.areas[ai];
                // Areas outside the tree are not compared; their lists and signals are checked
                // again after they return.
                if (!a->is_inside_tree()) continue;
                const std::string where = "seed " + std::to_string(seed) + ", step " +
                                          std::to_string(step) + ", " + a->name();
                const std::set<Node*> bodies = c.expected(a, true);
                const std::set<Node*> areas = c.expected(a, false);
                // The lists must match the fresh query, and so must the sets built from signals. A
                // missing exit leaves a node behind in heard_bodies or heard_areas, and a missing
                // enter leaves one out, even when the lists themselves are right. ASSERT stops at
                // the first mismatch, since later steps would mostly repeat it.
                ASSERT_EQ(as_set(a->overlapping_bodies()), bodies) << where;
                ASSERT_EQ(as_set(a->overlapping_areas()), std::set<Node*>(areas)) << where;
                ASSERT_EQ(c.heard_bodies[ai], bodies) << where << ": signals";
                ASSERT_EQ(c.heard_areas[ai], areas) << where << ": signals";
            }
        }
    }
}

// Moves on layers no area watches walk over no areas, so an area that starts watching a layer
// in any way must be heard of at once: after quiet steps, a body on that layer walking in and
// out of the still area is reported both ways.
TEST(AreaBookkeeping, AStillAreaHearsALayerItStartedWatchingLater) {
    constexpr uint32_t WORLD = 1, BODY = 4;
    struct Case {
        const char* name;
        // Has to leave the area monitoring, its shape enabled and BODY in its mask, without
        // causing a signal itself; the walk that follows is the same for all cases.
        std::function<void(OverlapArea* area, OverlapArea* other, SceneGraph& graph)> start;
    };
    const Case cases[] = {
        {"re-masked from another layer",
         [](OverlapArea* a, OverlapArea*, SceneGraph&) { a->set_collision_mask(BODY); }},
        {"re-masked from another layer and back",
         [](OverlapArea* a, OverlapArea*, SceneGraph& g) {
             // BODY is gained, given up and gained again with a step between the changes, so a
             // record of watched layers has to go up, down and up. The final mask is 4 | 1, or 5.
             a->set_collision_mask(BODY);
             g.step_physics(1);
             a->set_collision_mask(WORLD);
             g.step_physics(1);
             a->set_collision_mask(BODY | WORLD);
         }},
        {"monitoring switched on",
         [](OverlapArea* a, OverlapArea*, SceneGraph& g) {
             // The mask already names BODY while monitoring is off, so switching it on is the only
             // change left to announce the layer.
             a->set_collision_mask(BODY);
             a->set_monitoring(false);
             g.step_physics(1);
             a->set_monitoring(true);
         }},
        {"its shape enabled",
         [](OverlapArea* a, OverlapArea*, SceneGraph& g) {
             a->set_collision_mask(BODY);
             // The area monitors the right layer here but has no active shape during the step, so
             // enabling the shape must be enough to bring it back.
             a->colliders()[0]->set_disabled(true);
             g.step_physics(1);
             a->colliders()[0]->set_disabled(false);
         }},
        {"the other watcher left",
         [](OverlapArea* a, OverlapArea* other, SceneGraph& g) {
             other->set_collision_mask(BODY);
             g.step_physics(1);
             a->set_collision_mask(BODY);
             g.step_physics(1);
             // The returned owner is dropped, so the other area is destroyed at once and must not
             // be used again. BODY still has one watcher, and the departure must not cancel that.
             other->parent()->remove_child(other);
         }},
    };
    for (const Case& c : cases) {
        SceneGraph graph;
        const auto add = [&](auto* object, Vector2 at, Vector2 size) {
            object->template add_new_child<Collider>(ShapeDef::rectangle(size));
            object->set_position(at);
            return object;
        };
        auto* area = add(graph.root()->add_new_child<OverlapArea>(), {32, 32}, {16, 16});
        // Far from the body's path, so it never overlaps it; its part is to watch the same layers
        // as the area under test.
        auto* other = add(graph.root()->add_new_child<OverlapArea>(), {300, 32}, {16, 16});
        area->set_collision_mask(WORLD);
        other->set_collision_mask(WORLD);
        auto* body = add(graph.root()->add_new_child<StaticBody>(), {10, 32}, {4, 4});
        body->set_collision_layer(BODY);
        std::vector<std::string> heard;
        area->body_entered.connect([&](Node*) { heard.push_back("enter"); });
        area->body_exited.connect([&](Node*) { heard.push_back("exit"); });
        // Settles the scene while both areas watch only WORLD, so nobody watches the body's layer
        // until start changes that.
        graph.step_physics(1);
        c.start(area, other, graph);
        // Quiet steps with nothing moving, in which skipped work could wrongly become permanent.
        for (int i = 0; i < 3; ++i) graph.step_physics(1);
        EXPECT_TRUE(heard.empty()) << c.name << ": the body is still outside";
        // The body goes from 22 units away to 2, with widths of 4 and 16 and the same y, so it
        // ends up inside the area in one step.
        body->set_position({30, 32});
        graph.step_physics(1);
        // Comparing the whole list also catches an enter reported twice, which a set would hide.
        EXPECT_EQ(heard, std::vector<std::string>{"enter"}) << c.name;
        body->set_position({10, 32});
        graph.step_physics(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"enter", "exit"})) << c.name;
    }
}

}  // namespace
}  // namespace tarvik
