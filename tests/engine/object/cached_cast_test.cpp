// cached_cast must answer as dynamic_cast does for every class, whatever it answered before for
// other classes: across interfaces that sit beside the main base (a non-zero offset), const
// pointers, nulls, and more classes than its table has slots.
#include "engine/object/cached_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tarvik {
namespace {

struct Base {
    virtual ~Base() = default;
    int base_field = 1;
};
struct Listener {
    virtual ~Listener() = default;
    virtual int heard() const { return 7; }
    int listener_field = 2;
};
struct Plain : Base {};
struct Hearing : Base, Listener {};
struct Deeper : Hearing {
    int heard() const override { return 9; }
};

template <int N>
struct Many : Base {};

template <int... N>
void add_many(std::vector<std::unique_ptr<Base>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

TEST(CachedCast, AnswersAsDynamicCastForEveryClassInAnyOrder) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Hearing>());
    objects.push_back(std::make_unique<Deeper>());
    add_many(objects, std::make_integer_sequence<int, 150>());  // more classes than slots
    objects.push_back(std::make_unique<Hearing>());
    for (int round = 0; round < 3; ++round) {
        for (const auto& object : objects) {
            Base* b = object.get();
            ASSERT_EQ(cached_cast<Listener>(b), dynamic_cast<Listener*>(b));
            ASSERT_EQ(cached_cast<Hearing>(b), dynamic_cast<Hearing*>(b));
            const Base* c = b;
            ASSERT_EQ(cached_cast<const Deeper>(c), dynamic_cast<const Deeper*>(c));
            if (Listener* l = cached_cast<Listener>(b)) {
                EXPECT_EQ(l->listener_field, 2);
                EXPECT_EQ(l->heard(), dynamic_cast<Deeper*>(b) ? 9 : 7);
            }
        }
    }
    EXPECT_EQ(cached_cast<Listener>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace tarvik
