/*
 * Exercises the class registry and the by-name property access built on it, using a small family
 * of classes derived from Object. Each class lists its properties in a static bind,
 * register_test_classes hands the classes to ClassDB, and the tests then create objects, read and
 * write properties by name and ask ClassInfo for defaults. The registry is shared by the whole
 * process while the fixture registers before every test, so registration has to tolerate repeats.
 * Refusals are checked twice over: by the returned value and by the line a LogCapture picks up,
 * which has to exist before the call that logs.
 */
#include "engine/object/class_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/object/object.h"

namespace tarvik {
namespace {

class Soldier : public Object {
    TARVIK_CLASS(Soldier, Object)

public:
    int health = 10;
    float speed = 2.5f;
    std::string label = "rookie";
    Vector2 aim{1.0f, 0.0f};

    // The order of these calls is the order property_list reports, and the list tests compare
    // against it exactly.
    static void bind(ClassBuilder<Soldier>& b) {
        b.property("health", &Soldier::health)
            .property("speed", &Soldier::speed)
            .property("label", &Soldier::label)
            .property("aim", &Soldier::aim);
    }
};

class Sergeant : public Soldier {
    TARVIK_CLASS(Sergeant, Soldier)

public:
    Sergeant() { health = 25; }  // a subclass that changes a base default

    bool armed = false;
    int ammo() const { return _ammo; }
    // Negative counts become 0 here, so a write by name has to go through this setter rather than
    // straight to _ammo to keep the count from going below zero.
    void set_ammo(int ammo) { _ammo = std::max(ammo, 0); }
    // Computed from health on each call and bound without a setter, so it follows writes to
    // health: 25 gives 50, and 7 gives 14.
    int doubled_health() const { return health * 2; }

    static void bind(ClassBuilder<Sergeant>& b) {
        b.property("armed", &Sergeant::armed)
            .property("ammo", &Sergeant::ammo, &Sergeant::set_ammo)
            .read_only("doubled_health", &Sergeant::doubled_health);
    }

private:
    int _ammo = 30;
};

// Declares no properties of its own and inherits every one of its base.
class Private : public Soldier {
    TARVIK_CLASS(Private, Soldier)
};

class Squad : public Object {
    TARVIK_CLASS(Squad, Object)

public:
    // Pure virtual, so no Squad can be instantiated: ClassDB can know the class but has nothing to
    // create or to read defaults from.
    virtual int size() const = 0;
};

class Veteran : public Sergeant {
    TARVIK_CLASS(Veteran, Sergeant)

public:
    // Hides Soldier::label without replacing it, so a Veteran holds both the string and this
    // double. The name "label" reaches this one on a Veteran, while code holding a Soldier pointer
    // still sees the string.
    double label = 1.5;  // declared again with another type: the subclass's entry wins

    static void bind(ClassBuilder<Veteran>& b) { b.property("label", &Veteran::label); }
};

// Settings grouped in a part the class holds, still reached by name on the class.
struct Pack {
    int rations = 3;
    double weight = 12.5;
};

class Scout : public Soldier {
    TARVIK_CLASS(Scout, Soldier)

public:
    Pack pack;

    static void bind(ClassBuilder<Scout>& b) {
        // Two member pointers are followed in turn, first to the pack inside the Scout and then to
        // the field inside the pack. Without a flags argument the property counts as stored;
        // PROPERTY_NONE turns that off for pack_weight.
        b.property("rations", &Scout::pack, &Pack::rations)
            .property("pack_weight", &Scout::pack, &Pack::weight, PROPERTY_NONE);
    }
};

// Per-instance extras, like a node's metadata exposed as properties.
class Crate : public Object {
    TARVIK_CLASS(Crate, Object)

public:
    int weight = 5;
    // The transparent std::less<> lets find take a string_view directly, with no temporary
    // std::string for each lookup.
    std::map<std::string, Variant, std::less<>> extras{{"contents", "grenades"}};

    static void bind(ClassBuilder<Crate>& b) { b.property("weight", &Crate::weight); }

protected:
    // Returning false means the name is not known here either, and out is left untouched.
    bool _get_dynamic(std::string_view name, Variant& out) const override {
        const auto it = extras.find(name);
        if (it == extras.end()) return false;
        out = it->second;
        return true;
    }
    // Writes to existing keys only. Adding a key for an unknown name would make every misspelled
    // property succeed, and the warning for 'colour' would never be logged.
    bool _set_dynamic(std::string_view name, const Variant& value) override {
        const auto it = extras.find(name);
        if (it == extras.end()) return false;
        it->second = value;
        return true;
    }
};

void register_test_classes() {
    ClassDB::register_class<Soldier>();
    // The one class registered as GAME; the others take the default kind, which is what the game
    // flag test tells apart.
    ClassDB::register_class<Sergeant>(ClassKind::GAME);
    ClassDB::register_class<Private>();
    ClassDB::register_class<Squad>();
    ClassDB::register_class<Veteran>();
    ClassDB::register_class<Crate>();
    ClassDB::register_class<Scout>();
}

class ClassRegistry : public ::testing::Test {
protected:
    void SetUp() override { register_test_classes(); }
};

TEST_F(ClassRegistry, CreatesClassesByNameWithTheirBaseChain) {
    std::unique_ptr<Object> object = ClassDB::create("Sergeant");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<Sergeant*>(object.get()), nullptr);
    EXPECT_EQ(object->class_name(), "Sergeant");
    EXPECT_TRUE(object->is_class("Sergeant"));
    EXPECT_TRUE(object->is_class("Soldier"));
    EXPECT_TRUE(object->is_class("Object"));
    EXPECT_FALSE(object->is_class("Private"));

    std::vector<std::string> chain;
    // Follows base from the most derived class upwards; the root, Object, has a null base and ends
    // the walk.
    for (const ClassInfo* c = &object->class_info(); c; c = c->base) chain.push_back(c->name);
    EXPECT_EQ(chain, (std::vector<std::string>{"Sergeant", "Soldier", "Object"}));
}

TEST_F(ClassRegistry, RefusesUnknownAndAbstractClassesWithAnErrorLine) {
    struct Case {
        const char* name;
        const char* line;
    };
    // Lookup is by exact name, so "soldier" does not find Soldier. Squad is registered but
    // abstract, and create answers it with the same line as a name it has never heard of.
    const Case cases[] = {
        {"Nonexistent", "ClassDB: unknown class 'Nonexistent'"},
        {"", "ClassDB: unknown class ''"},
        {"soldier", "ClassDB: unknown class 'soldier'"},
        {"Squad", "ClassDB: unknown class 'Squad'"},
    };
    for (const Case& c : cases) {
        // One capture per case, so a line logged for an earlier name cannot satisfy a later check.
        LogCapture log;
        EXPECT_EQ(ClassDB::create(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
    }
    EXPECT_NE(ClassDB::find("Squad"), nullptr);  // known, just not creatable
}

TEST_F(ClassRegistry, ClassNamesAreSortedAndIncludeTheRoot) {
    const std::vector<std::string> names = ClassDB::class_names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : {"Object", "Soldier", "Sergeant", "Squad", "Crate"}) {
        // A count of exactly 1 also shows that the fixture's repeated registration adds no
        // duplicates.
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
    ClassDB::register_class<Soldier>();  // again: harmless
    EXPECT_EQ(ClassDB::class_names(), names);
}

TEST_F(ClassRegistry, GameFlagFollowsTheRegistrationKind) {
    // Sergeant derives from Soldier, yet its GAME kind does not spread to the base: the flag is
    // asked of the object's own class.
    EXPECT_TRUE(Sergeant().is_game_class());
    EXPECT_FALSE(Soldier().is_game_class());
    EXPECT_FALSE(Object().is_game_class());
}

TEST_F(ClassRegistry, SetConvertsValuesToThePropertyType) {
    struct Case {
        const char* property;
        Variant given;
        Variant expected;
    };
    // Text is parsed, 3.9 loses its fraction and becomes 3, and numbers turn into text for label.
    // A write of -5 to ammo still returns true, although the setter stores 0.
    const Case cases[] = {
        {"health", Variant("42"), Variant(42)},
        {"health", Variant(3.9), Variant(3)},
        {"health", Variant(true), Variant(1)},
        {"speed", Variant(4), Variant(4.0)},
        {"label", Variant(7), Variant("7")},
        {"armed", Variant(1), Variant(true)},
        {"aim", Variant(Vector2(0.0f, -1.0f)), Variant(Vector2(0.0f, -1.0f))},
        {"ammo", Variant(12), Variant(12)},
        {"ammo", Variant(-5), Variant(0)},  // through the setter, which clamps
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so a value left by an earlier write cannot make a later
        // one pass.
        Sergeant sergeant;
        EXPECT_TRUE(sergeant.set(c.property, c.given)) << c.property;
        EXPECT_EQ(sergeant.get(c.property), c.expected)
            << c.property << " from " << c.given.to_string();
    }
}

TEST_F(ClassRegistry, SetReachesTheMemberThatGetReads) {
    Sergeant sergeant;
    sergeant.set("health", 7);
    EXPECT_EQ(sergeant.health, 7);
    EXPECT_EQ(sergeant.get("doubled_health"), Variant(14));
}

TEST_F(ClassRegistry, APartsMemberIsAPropertyOfTheClass) {
    Scout scout;
    EXPECT_TRUE(scout.set("rations", "5"));
    EXPECT_EQ(scout.pack.rations, 5);
    scout.pack.weight = 8.0;
    EXPECT_EQ(scout.get("pack_weight"), Variant(8.0));
    const ClassInfo* info = ClassDB::find("Scout");
    ASSERT_NE(info, nullptr);
    // The default stays 3 although this scout now holds 5, since it is not read from the live
    // object.
    EXPECT_EQ(info->default_value("rations"), Variant(3));
    EXPECT_EQ(info->find_property("rations")->type, VariantType::INT);
    EXPECT_TRUE(info->find_property("rations")->stored());
    EXPECT_FALSE(info->find_property("pack_weight")->stored());
}

TEST_F(ClassRegistry, UnknownPropertyIsWarnedAndIgnored) {
    Sergeant sergeant;
    LogCapture log;
    EXPECT_FALSE(sergeant.set("helth", 99));
    EXPECT_TRUE(log.contains("Object: unknown property 'helth' on Sergeant"));
    EXPECT_EQ(sergeant.health, 25);
    // Reading an unknown name gives a nil Variant, so a caller that must tell a missing property
    // from a nil value needs has_property.
    EXPECT_TRUE(sergeant.get("helth").is_nil());
    EXPECT_FALSE(sergeant.has_property("helth"));
    EXPECT_TRUE(sergeant.has_property("health"));
}

TEST_F(ClassRegistry, ReadOnlyPropertyRefusesWrites) {
    Sergeant sergeant;
    LogCapture log;
    EXPECT_FALSE(sergeant.set("doubled_health", 1));
    EXPECT_TRUE(log.contains("doubled_health"));
    // Still twice the constructor's health of 25, so the refused write changed nothing.
    EXPECT_EQ(sergeant.get("doubled_health"), Variant(50));
}

TEST_F(ClassRegistry, PropertyListPutsBaseClassPropertiesFirst) {
    std::vector<std::string> names;
    // The pointers are read after the temporary Sergeant may already be destroyed, so the entries
    // must belong to the class and not to the instance.
    for (const PropertyInfo* p : Sergeant().property_list()) names.push_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"health", "speed", "label", "aim", "armed", "ammo",
                                               "doubled_health"}));

    std::vector<std::string> inherited;
    for (const PropertyInfo* p : Private().property_list()) inherited.push_back(p->name);
    EXPECT_EQ(inherited, (std::vector<std::string>{"health", "speed", "label", "aim"}));
}

TEST_F(ClassRegistry, RedeclaredPropertyIsListedOnceAndTheSubclassWins) {
    Veteran veteran;
    const std::vector<const PropertyInfo*> props = veteran.property_list();
    EXPECT_EQ(std::count_if(props.begin(), props.end(),
                            [](const PropertyInfo* p) { return p->name == "label"; }),
              1);
    // The redeclared entry keeps the place its base gave it, index 2 after health and speed,
    // instead of moving to the end; just its type and target change.
    EXPECT_EQ(props[2]->name, "label");
    EXPECT_EQ(props[2]->type, VariantType::FLOAT);
    veteran.set("label", "2.25");
    EXPECT_EQ(veteran.get("label"), Variant(2.25));
}

TEST_F(ClassRegistry, DefaultsComeFromAFreshInstanceOfEachClass) {
    struct Case {
        const char* cls;
        const char* property;
        Variant expected;
    };
    // Inherited properties are read from an instance of the class asked about, which is why health
    // is 10 on Soldier and Private but 25 on Sergeant. An unknown property and an abstract class
    // both give an empty Variant rather than an error.
    const Case cases[] = {
        {"Soldier", "health", Variant(10)},
        {"Sergeant", "health", Variant(25)},  // the subclass constructor's value
        {"Private", "health", Variant(10)},
        {"Sergeant", "label", Variant("rookie")},
        {"Sergeant", "ammo", Variant(30)},
        {"Sergeant", "doubled_health", Variant(50)},
        {"Sergeant", "nonexistent", Variant()},
        {"Squad", "anything", Variant()},  // abstract: no instance to read
    };
    for (const Case& c : cases) {
        const ClassInfo* info = ClassDB::find(c.cls);
        ASSERT_NE(info, nullptr) << c.cls;
        EXPECT_EQ(info->default_value(c.property), c.expected) << c.cls << "." << c.property;
    }
}

TEST_F(ClassRegistry, DefaultsIgnoreChangesToLiveInstances) {
    Sergeant sergeant;
    sergeant.set("health", 1);
    EXPECT_EQ(sergeant.class_info().default_value("health"), Variant(25));
}

TEST_F(ClassRegistry, DynamicPropertiesFillInAfterRegisteredOnes) {
    Crate crate;
    EXPECT_EQ(crate.get("contents"), Variant("grenades"));
    EXPECT_TRUE(crate.has_property("contents"));
    EXPECT_TRUE(crate.set("contents", "armor"));
    EXPECT_EQ(crate.extras["contents"], Variant("armor"));
    // "weight" is registered, so the text "9" is converted and lands in the int member; extras is
    // not involved.
    EXPECT_TRUE(crate.set("weight", "9"));
    EXPECT_EQ(crate.weight, 9);

    LogCapture log;
    // Neither a registered property nor a key in extras, so _set_dynamic returns false and the
    // usual warning follows.
    EXPECT_FALSE(crate.set("colour", "red"));
    EXPECT_TRUE(log.contains("Object: unknown property 'colour' on Crate"));
}

}  // namespace
}  // namespace tarvik
