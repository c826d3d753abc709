// The broadphase grid's visits, against a plain model of it: a sorted map of cells, each cell's
// shapes in insertion order, shapes too large for cells visited first. Moves, removals, shapes
// far outside the level and huge queries must give the same shapes in the same order, since the
// order feeds the simulation's own.
#include "engine/physics/broadphase_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tarvik {
namespace {

constexpr float CELL = 64.0f;

class ModelGrid {
public:
    void set(uint32_t id, const Rect2& b) {
        Range r;
        const bool oversize = !range_of(b, r) || r.count() > BroadphaseGrid::MAX_CELLS_PER_SHAPE;
        auto it = _entries.find(id);
        if (it != _entries.end() && it->second.oversize == oversize &&
            (oversize || it->second.range == r)) {
            return;
        }
        remove(id);
        _entries[id] = {r, oversize};
        if (oversize) {
            _oversize.push_back(id);
            return;
        }
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) _cells[{y, x}].push_back(id);
        }
    }
    void remove(uint32_t id) {
        auto it = _entries.find(id);
        if (it == _entries.end()) return;
        if (it->second.oversize) {
            std::erase(_oversize, id);
        } else {
            const Range& r = it->second.range;
            for (int y = r.y0; y <= r.y1; ++y) {
                for (int x = r.x0; x <= r.x1; ++x) std::erase(_cells[{y, x}], id);
            }
        }
        _entries.erase(it);
    }
    std::vector<uint32_t> query(const Rect2& region) const {
        std::vector<uint32_t> out(_oversize);
        std::set<uint32_t> seen(out.begin(), out.end());
        Range r;
        if (!range_of(region, r) || r.count() > BroadphaseGrid::MAX_CELLS_PER_SHAPE) {
            for (const auto& [id, e] : _entries) {
                if (seen.insert(id).second) out.push_back(id);
            }
            return out;
        }
        for (auto it = _cells.lower_bound({r.y0, r.x0}); it != _cells.end(); ++it) {
            const auto [y, x] = it->first;
            if (y > r.y1) break;
            if (x < r.x0 || x > r.x1) continue;
            for (uint32_t id : it->second) {
                if (seen.insert(id).second) out.push_back(id);
            }
        }
        return out;
    }

private:
    struct Range {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        int64_t count() const { return int64_t{x1 - x0 + 1} * int64_t{y1 - y0 + 1}; }
        bool operator==(const Range&) const = default;
    };
    struct Entry {
        Range range;
        bool oversize = false;
    };
    static int cell(float v) {
        return static_cast<int>(std::floor(std::clamp(v / CELL, -1.0e8f, 1.0e8f)));
    }
    static bool range_of(const Rect2& b, Range& r) {
        const Vector2 lo = b.position, hi = b.position + b.size;
        if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) ||
            !std::isfinite(hi.y)) {
            return false;
        }
        r = {cell(lo.x), cell(lo.y), cell(hi.x), cell(hi.y)};
        return true;
    }
    std::map<uint32_t, Entry> _entries;
    std::vector<uint32_t> _oversize;
    std::map<std::pair<int, int>, std::vector<uint32_t>> _cells;
};

std::vector<uint32_t> visits(BroadphaseGrid& grid, const Rect2& region) {
    std::vector<uint32_t> out;
    grid.query(region, [&](uint32_t id) { out.push_back(id); });
    return out;
}

// A level's worth of small shapes, some thrown far away (to a billion pixels, to infinity),
// some huge, moved and removed at random; queries of every size compared after each change.
TEST(BroadphaseGrid, VisitsTheSameShapesInTheSameOrderAsThePlainModel) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        const auto real = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        const auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const auto some_bounds = [&]() -> Rect2 {
            switch (roll(20)) {
                case 0:  // far outside the level
                    return {{real(-1e9f, 1e9f), real(-1e6f, 1e6f)}, {8.0f, 8.0f}};
                case 1:  // larger than the per-shape cap
                    return {{real(-100.0f, 100.0f), 0.0f}, {300000.0f, 2000.0f}};
                case 2:
                    return {{INFINITY, 0.0f}, {1.0f, 1.0f}};
                case 3:  // on cell edges and just off them, negative ones too
                    return {
                        {CELL * static_cast<float>(roll(40) - 20) -
                             0.5f * static_cast<float>(roll(2)),
                         CELL * static_cast<float>(roll(10) - 5)},
                        {CELL * static_cast<float>(roll(3)), 0.5f * static_cast<float>(roll(3))}};
                default:  // inside a 9600 x 560 level, growing it now and then
                    return {{real(-200.0f, 9600.0f + 200.0f * static_cast<float>(roll(8))),
                             real(-100.0f, 560.0f)},
                            {real(1.0f, 150.0f), real(1.0f, 150.0f)}};
            }
        };
        BroadphaseGrid grid(CELL);
        ModelGrid model;
        for (int step = 0; step < 3000; ++step) {
            const uint32_t id = static_cast<uint32_t>(roll(400));
            if (roll(5) == 0) {
                grid.remove(id);
                model.remove(id);
            } else {
                const Rect2 b = some_bounds();
                grid.set(id, b);
                model.set(id, b);
            }
            Rect2 region = {{real(-300.0f, 10000.0f), real(-200.0f, 600.0f)},
                            {real(0.0f, 400.0f), real(0.0f, 300.0f)}};
            if (step % 50 == 0) region = {{-1e7f, -1e7f}, {2e7f, 2e7f}};  // too large to walk
            if (step % 50 == 25) region = some_bounds();
            ASSERT_EQ(visits(grid, region), model.query(region))
                << "seed " << seed << ", step " << step;
        }
    }
}

}  // namespace
}  // namespace tarvik
