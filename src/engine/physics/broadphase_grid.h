// BroadphaseGrid: a uniform grid of square cells that finds the shapes whose bounds may touch
// a region. Shapes are small integer ids chosen by the caller. Visits are in cell order and,
// within a cell, in insertion order, so the same history gives the same order.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math_types.h"

namespace tarvik {

class BroadphaseGrid {
public:
    static constexpr float DEFAULT_CELL_SIZE = 64.0f;
    /// Bounds spanning more cells than this (or not finite) go to one list that every query
    /// visits, so a stray huge shape cannot make the grid allocate without bound.
    static constexpr int64_t MAX_CELLS_PER_SHAPE = 4096;

    explicit BroadphaseGrid(float cell_size = DEFAULT_CELL_SIZE);

    /// Inserts or moves shape `id` to `bounds`.
    void set(uint32_t id, const Rect2& bounds);
    void remove(uint32_t id);
    bool contains(uint32_t id) const { return id < _entries.size() && _entries[id].present; }

    /// Calls `visit(id)` once for every shape whose cells meet `region`. Not reentrant: `visit`
    /// must not query the same grid.
    template <class F>
    void query(const Rect2& region, F&& visit) {
        const uint32_t stamp = _next_stamp();
        for (uint32_t id : _oversize) {
            _stamps[id] = stamp;
            visit(id);
        }
        CellRange r;
        if (!_range_of(region, r) || r.cell_count() > MAX_CELLS_PER_SHAPE) {
            // A region too large to walk: visit every shape instead.
            for (uint32_t id = 0; id < _entries.size(); ++id) {
                if (_entries[id].present && _stamps[id] != stamp) {
                    _stamps[id] = stamp;
                    visit(id);
                }
            }
            return;
        }
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                auto it = _cells.find(_key(x, y));
                if (it == _cells.end()) continue;
                for (uint32_t id : it->second) {
                    if (_stamps[id] == stamp) continue;
                    _stamps[id] = stamp;
                    visit(id);
                }
            }
        }
    }

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        int64_t cell_count() const {
            return static_cast<int64_t>(x1 - x0 + 1) * static_cast<int64_t>(y1 - y0 + 1);
        }
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        CellRange range;
        bool present = false;
        bool oversize = false;
    };
    /// Cell keys are looked up only, never iterated, so the map's order does not matter.
    struct KeyHash {
        size_t operator()(uint64_t k) const {
            return static_cast<size_t>(k * 0x9E3779B97F4A7C15ull >> 17);
        }
    };

    static uint64_t _key(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x);
    }
    bool _range_of(const Rect2& bounds, CellRange& out) const;
    void _unlink(uint32_t id);
    void _link(uint32_t id);
    uint32_t _next_stamp();

    float _inv_cell;
    std::vector<Entry> _entries;
    std::vector<uint32_t> _stamps;
    std::vector<uint32_t> _oversize;
    std::unordered_map<uint64_t, std::vector<uint32_t>, KeyHash> _cells;
    uint32_t _stamp = 0;
};

}  // namespace tarvik
