/*
 * Checks that ObjectDB maps an instance id to its object exactly as long as that object lives, and
 * that Ref, a handle built on such an id, follows suit. Objects are owned by unique_ptr, so the
 * tests decide when each one dies and then ask the table again. Slots are reused, so the central
 * rule is that an id is never handed out twice: an old handle must resolve to null, not to a
 * newcomer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/object/object.h"

namespace tarvik {
namespace {

class Probe : public Object {
    TARVIK_CLASS(Probe, Object)
};

TEST(ObjectDB, RefTurnsNullOnceTheObjectIsFreed) {
    auto probe = std::make_unique<Probe>();
    // Even a const Ref turns null later, because it asks for the object each time instead of
    // trusting a kept pointer.
    const Ref<Probe> ref(probe.get());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.get(), probe.get());
    EXPECT_TRUE(ref == probe.get());
    EXPECT_EQ(ObjectDB::get(probe->instance_id()), probe.get());

    // Copied out first, since the object cannot be asked for its id after reset.
    const uint64_t id = probe->instance_id();
    probe.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(ObjectDB::get(id), nullptr);
    EXPECT_EQ(ref.id(), id);  // the handle keeps its id; it simply no longer resolves
}

TEST(ObjectDB, IdsOfFreedObjectsNeverNameANewObject) {
    // A baseline rather than zero, as other objects in the process may be alive already.
    const size_t live_before = ObjectDB::live_count();
    std::vector<Ref<Probe>> old_refs;
    std::set<uint64_t> ids;
    for (int round = 0; round < 1000; ++round) {
        auto a = std::make_unique<Probe>();
        auto b = std::make_unique<Probe>();
        // insert reports false in second for a value already present, so any repeat among the 2000
        // ids fails here.
        EXPECT_TRUE(ids.insert(a->instance_id()).second);
        EXPECT_TRUE(ids.insert(b->instance_id()).second);
        old_refs.emplace_back(a.get());
        old_refs.emplace_back(b.get());
    }
    for (const Ref<Probe>& ref : old_refs) EXPECT_EQ(ref.get(), nullptr);
    // Slots were reused rather than piling up.
    EXPECT_EQ(ObjectDB::live_count(), live_before);

    // A new object in a recycled slot is reachable by its own id only.
    auto fresh = std::make_unique<Probe>();
    EXPECT_FALSE(ids.count(fresh->instance_id()));
    EXPECT_EQ(ObjectDB::get(fresh->instance_id()), fresh.get());
    // The allocator may place fresh at the address of a freed Probe, so a handle that compared
    // addresses alone could be fooled.
    for (const Ref<Probe>& ref : old_refs) EXPECT_NE(ref.get(), fresh.get());
}

TEST(ObjectDB, EveryObjectResolvesWhileTheTableGrows) {
    // Many objects alive at once move the table to larger storage several times over.
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < 20000; ++i) {
        probes.push_back(std::make_unique<Probe>());
        ASSERT_EQ(ObjectDB::get(probes.back()->instance_id()), probes.back().get()) << i;
    }
    // A second pass, because a move to larger storage could lose entries that resolved when they
    // were added.
    for (const auto& probe : probes) {
        ASSERT_EQ(ObjectDB::get(probe->instance_id()), probe.get());
    }
    const uint64_t last = probes.back()->instance_id();
    probes.clear();
    EXPECT_EQ(ObjectDB::get(last), nullptr);
}

TEST(ObjectDB, ZeroAndForgedIdsResolveToNothing) {
    auto probe = std::make_unique<Probe>();
    const uint64_t id = probe->instance_id();
    EXPECT_NE(id, 0u);
    // Adding or subtracting 1 << 32 keeps the low half of the id and changes the high half, so a
    // lookup that checked the low half alone would find the probe.
    for (const uint64_t forged :
         {uint64_t{0}, id + (uint64_t{1} << 32), id - (uint64_t{1} << 32), uint64_t{0xffffffff},
          ~uint64_t{0}, uint64_t{id & 0xffffffff00000000ull}}) {
        EXPECT_EQ(ObjectDB::get(forged), nullptr) << forged;
    }
    ObjectDB::remove(id + (uint64_t{1} << 32));  // a stale id must not unregister the live one
    EXPECT_EQ(ObjectDB::get(id), probe.get());
}

TEST(ObjectDB, NullRefsAreEmpty) {
    const Ref<Probe> none;
    const Ref<Probe> from_null(nullptr);
    EXPECT_FALSE(none);
    EXPECT_FALSE(from_null.is_valid());
    EXPECT_EQ(none.id(), 0u);
    EXPECT_TRUE(none == static_cast<const Probe*>(nullptr));
}

}  // namespace
}  // namespace tarvik
