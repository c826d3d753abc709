// KeptNode must give what a look-up by the path gives now, whatever it kept: after the kept node
// is renamed, moved, freed or replaced by another of the same name, and for paths it cannot
// check (absolute, empty, with "." or "..").
#include "game/core/kept_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/transformable.h"

namespace tarvik {
namespace {

constexpr const char* BARREL = "Visual/Turret/Barrel";

struct Rig {
    std::unique_ptr<Node> owner = std::make_unique<Node>();
    Transformable* visual = nullptr;
    Transformable* turret = nullptr;
    Transformable* barrel = nullptr;

    Rig() {
        owner->set_name("Tank");
        visual = named<Transformable>(*owner, "Visual");
        turret = named<Transformable>(*visual, "Turret");
        barrel = named<Transformable>(*turret, "Barrel");
    }
    template <class T>
    static T* named(Node& parent, const char* name) {
        auto* n = parent.add_new_child<T>();
        n->set_name(name);
        return n;
    }
};

TEST(KeptNode, IsAtPathOnlyWhereEveryNameAndParentMatch) {
    Rig r;
    struct Case {
        const char* path;
        const Node* node;
        bool at;
    };
    const Case cases[] = {
        {BARREL, r.barrel, true},
        {"Visual/Turret", r.turret, true},
        {"Visual", r.visual, true},
        {"Turret/Barrel", r.barrel, false},         // a level short: the parent is not the owner
        {"Visual/Visual/Barrel", r.barrel, false},  // a wrong name on the way
        {"Visual/Turret/Barrel/", r.barrel, false},
        {"/Visual/Turret/Barrel", r.barrel, false},
        {"Visual/./Turret/Barrel", r.barrel, false},
        {"Visual/Turret/../Turret/Barrel", r.barrel, false},
        {"", r.owner.get(), false},
        {BARREL, r.turret, false},
        {BARREL, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(is_at_path(c.node, *r.owner, c.path), c.at);
    }
}

TEST(KeptNode, GivesWhatTheLookUpGivesNowAfterEveryChange) {
    Rig r;
    KeptNode<Transformable> kept;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(kept.get(*r.owner, BARREL), r.owner->get_node_as<Transformable>(BARREL));
    };
    EXPECT_EQ(kept.get(*r.owner, BARREL), r.barrel);
    check("again");

    r.barrel->set_name("Old");
    check("renamed");
    EXPECT_EQ(kept.get(*r.owner, BARREL), nullptr);

    auto* fresh = Rig::named<Transformable>(*r.turret, "Barrel");
    check("a new node by that name");
    EXPECT_EQ(kept.get(*r.owner, BARREL), fresh);

    r.barrel->set_name("Barrel");  // taken: it gets a name of its own
    check("the old one named back");
    EXPECT_EQ(kept.get(*r.owner, BARREL), fresh);

    fresh->reparent(r.visual);
    check("moved a level up");
    r.turret->remove_child(r.barrel).reset();
    check("the old one freed");
    EXPECT_EQ(kept.get(*r.owner, BARREL), nullptr);

    auto* plain = Rig::named<Node>(*r.turret, "Barrel");  // not a Transformable
    check("a node of another class");
    EXPECT_EQ(plain, r.owner->get_node(BARREL));
    EXPECT_EQ(kept.get(*r.owner, BARREL), nullptr);
}

TEST(KeptNode, KeptBelowOneOwnerIsNotTakenForAnother) {
    Rig a;
    Rig b;
    KeptNode<Transformable> kept;
    EXPECT_EQ(kept.get(*a.owner, BARREL), a.barrel);
    EXPECT_EQ(kept.get(*b.owner, BARREL), b.barrel);
    EXPECT_EQ(kept.get(*a.owner, BARREL), a.barrel);
}

}  // namespace
}  // namespace tarvik
