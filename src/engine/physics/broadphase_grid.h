// BroadphaseGrid: a uniform grid of square cells that finds the shapes whose bounds may touch
// a region. Shapes are small integer ids chosen by the caller. Visits are in cell order and,
// within a cell, in insertion order, so the same history gives the same order.
// Cells live in one array over the rectangle of cells used so far (a level's extent), so a
// query indexes them directly instead of hashing; cells far outside it (a shot flown off into
// the distance) go to a map, so a stray shape cannot make the array huge.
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
    /// The array of cells grows to cover new shapes up to this many cells.
    static constexpr int64_t MAX_DENSE_CELLS = int64_t{1} << 16;

    explicit BroadphaseGrid(float cell_size = DEFAULT_CELL_SIZE);

    /// Inserts or moves shape `id` to `bounds`.
    void set(uint32_t id, const Rect2& bounds);
    void remove(uint32_t id);
    bool contains(uint32_t id) const { return id < _entries.size() && _entries[id].present; }

    /// A number that grows whenever a shape is set or removed in a cell meeting `region`
    /// (moved within its cells too): the same number later means no shape there changed.
    uint64_t version(const Rect2& region);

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
        const auto visit_cell = [&](const Cell& cell) {
            for (uint32_t id : cell.ids) {
                if (_stamps[id] == stamp) continue;
                _stamps[id] = stamp;
                visit(id);
            }
        };
        if (_in_dense(r)) {  // the map holds only cells outside the array
            for (int y = r.y0; y <= r.y1; ++y) {
                const Cell* row = &_dense[_dense_index(r.x0, y)];
                for (int x = r.x0; x <= r.x1; ++x, ++row) visit_cell(*row);
            }
            return;
        }
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                if (const Cell* cell = _find_cell(x, y)) visit_cell(*cell);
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
    /// A cell's shapes in insertion order. The first few are kept in the cell itself, so that
    /// a query of a quiet cell reads one cache line, not a second one on the heap.
    class CellIds {
    public:
        static constexpr uint32_t INLINE = 6;
        const uint32_t* begin() const { return _count <= INLINE ? _inline : _heap.data(); }
        const uint32_t* end() const { return begin() + _count; }
        void push_back(uint32_t id);
        /// Removes the first `id`, keeping the order of the rest.
        void erase(uint32_t id);

    private:
        uint32_t _count = 0;
        uint32_t _inline[INLINE] = {};
        std::vector<uint32_t> _heap;  ///< all of them once there are more than INLINE
    };
    struct Cell {
        CellIds ids;
        uint64_t changed = 0;  ///< the clock at the last change of a shape in it
    };
    struct Entry {
        CellRange range;
        bool present = false;
        bool oversize = false;
    };
    /// The map is never walked to visit cells, so its order does not matter.
    struct KeyHash {
        size_t operator()(uint64_t k) const {
            return static_cast<size_t>(k * 0x9E3779B97F4A7C15ull >> 17);
        }
    };

    static uint64_t _key(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x);
    }
    bool _range_of(const Rect2& bounds, CellRange& out) const;
    bool _in_dense(const CellRange& r) const {
        return r.x0 >= _dense_range.x0 && r.x1 <= _dense_range.x1 && r.y0 >= _dense_range.y0 &&
               r.y1 <= _dense_range.y1;
    }
    size_t _dense_index(int x, int y) const {
        return static_cast<size_t>(y - _dense_range.y0) *
                   static_cast<size_t>(_dense_range.x1 - _dense_range.x0 + 1) +
               static_cast<size_t>(x - _dense_range.x0);
    }
    Cell* _find_cell(int x, int y);
    Cell& _cell(int x, int y);
    void _touch(const Entry& e);
    /// Widens the array to cover `r` if it stays within MAX_DENSE_CELLS.
    void _grow_dense(const CellRange& r);
    void _unlink(uint32_t id);
    void _link(uint32_t id);
    uint32_t _next_stamp();

    float _inv_cell;
    std::vector<Entry> _entries;
    std::vector<uint32_t> _stamps;
    std::vector<uint32_t> _oversize;
    CellRange _dense_range;  ///< empty until the first shape
    std::vector<Cell> _dense;
    std::unordered_map<uint64_t, Cell, KeyHash> _sparse;
    uint32_t _stamp = 0;
    uint64_t _clock = 0;
    uint64_t _oversize_changed = 0;
};

}  // namespace tarvik
