#include "engine/render/transformable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/screen_layer.h"
#include "engine/scene/node.h"

namespace tarvik {
namespace {

// A moved body skips the plain subtrees below it that never held a transformable; each case
// puts a transformable below plain nodes in another way, and it must still follow the body.
TEST(Transformable, FollowsAMovedAncestorThroughPlainNodes) {
    struct Rig {
        std::unique_ptr<Transformable> body = std::make_unique<Transformable>();
        Node* plain = nullptr;  ///< body/Plain
        Node* inner = nullptr;  ///< body/Plain/Inner
    };
    struct Case {
        const char* name;
        /// Places a transformable at (1, 2) somewhere under rig.plain and returns it.
        std::function<Transformable*(Rig&)> place;
    };
    const auto leaf = [] {
        auto t = std::make_unique<Transformable>();
        t->set_position({1, 2});
        return t;
    };
    const Case cases[] = {
        {"built before the plain nodes join the body",
         [&](Rig& r) { return r.inner->add_child(leaf()); }},
        {"added deep below plain nodes already in place",
         [&](Rig& r) {
             r.body->global_transform();
             auto* deeper = r.inner->add_new_child<Node>("Deeper");
             r.body->global_transform();
             return deeper->add_child(leaf());
         }},
        {"a plain subtree holding one moved in from elsewhere",
         [&](Rig& r) {
             Node elsewhere("Elsewhere");
             auto* carrier = elsewhere.add_new_child<Node>("Carrier");
             Transformable* t = carrier->add_child(leaf());
             carrier->reparent(r.inner);
             return t;
         }},
        {"removed and added back",
         [&](Rig& r) {
             Transformable* t = r.inner->add_child(leaf());
             r.body->global_transform();
             auto held = r.inner->remove_child(t);
             r.body->global_transform();
             return static_cast<Transformable*>(r.inner->add_child(std::move(held)));
         }},
        {"below a transformable below plain nodes",
         [&](Rig& r) {
             auto* middle = r.inner->add_new_child<Transformable>();
             auto* between = middle->add_new_child<Node>("Between");
             return between->add_child(leaf());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // The plain nodes join the body first, so their subtree starts without a transformable.
        auto plain = std::make_unique<Node>("Plain");
        r.inner = plain->add_new_child<Node>("Inner");
        r.plain = r.body->add_child(std::move(plain));
        Transformable* t = c.place(r);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->global_position(), Vector2(1, 2));  // read: the leaf's cache is clean
        r.body->set_position({10, 20});
        EXPECT_EQ(t->global_position(), Vector2(11, 22));
        r.body->set_scale({2, 2});
        EXPECT_EQ(t->global_position(), Vector2(12, 24));
    }
}

TEST(Transformable, StopsAtAScreenLayerAndAtATopLevelChild) {
    Transformable body;
    auto* plain = body.add_new_child<Node>("Plain");
    auto* layer = plain->add_new_child<ScreenLayer>();
    auto* on_layer = layer->add_new_child<Transformable>();
    auto* top = plain->add_new_child<Transformable>();
    top->set_top_level(true);
    top->set_position({3, 4});
    on_layer->set_position({5, 6});
    EXPECT_EQ(top->global_position(), Vector2(3, 4));
    EXPECT_EQ(on_layer->global_position(), Vector2(5, 6));
    body.set_position({10, 10});
    EXPECT_EQ(top->global_position(), Vector2(3, 4));
    EXPECT_EQ(on_layer->global_position(), Vector2(5, 6));
}

}  // namespace
}  // namespace tarvik
