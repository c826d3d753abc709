/*
 * Holds the layer's cells in a row-major map and converts them to and from a compact byte form.
 * Changes to the cells, the tile set or the collision switch end in _emit_changed(), which marks
 * the draw table stale and tells listeners; signals from the tile set itself take the same path.
 * Setters given the value already held return early, so they cost no rebuild.
 */
#include "engine/render/tile_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// One version byte and four count bytes; a cell is five i16 values of two bytes each.
constexpr size_t TILE_DATA_HEADER = 5;
constexpr size_t TILE_DATA_CELL = 10;

bool fits_i16(int v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

// Writes the low byte first: -2 becomes 0xfffe, stored as fe ff. The value must pass fits_i16(),
// or the cast would wrap it into another number.
void put_i16(Bytes& out, int v) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// The cast through int16_t brings the sign back: fe ff reads as 65534, then -2. The caller makes
// sure that at + 1 is inside the buffer.
int get_i16(const Bytes& in, size_t at) {
    const auto u = static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
    return static_cast<int16_t>(u);
}

}  // namespace

TileLayer::TileLayer() {
    set_notify_transform(true);
}

TileLayer::~TileLayer() {
    // The tile set is shared and may outlive the layer, while its signal holds a callback that
    // captures `this`.
    if (_tile_set) _tile_set->changed.disconnect(_tile_set_connection);
}

void TileLayer::bind(ClassBuilder<TileLayer>& b) {
    b.property("tile_set", &TileLayer::tile_set, &TileLayer::set_tile_set,
               PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("collision_enabled", &TileLayer::collision_enabled,
                  &TileLayer::set_collision_enabled)
        .property("tile_data", &TileLayer::tile_data, &TileLayer::set_tile_data);
}

void TileLayer::set_tile_set(std::shared_ptr<TileSet> tile_set) {
    if (_tile_set == tile_set) return;
    // The connection id belongs to the old set's signal, so it must be used before the pointer is
    // replaced.
    if (_tile_set) _tile_set->changed.disconnect(_tile_set_connection);
    _tile_set = std::move(tile_set);
    _tile_set_connection = 0;
    if (_tile_set)
        _tile_set_connection = _tile_set->changed.connect([this] { _emit_changed(); }, this);
    _emit_changed();
}

void TileLayer::set_cell(int x, int y, int source_id, TileCoords atlas) {
    const TileCoords at{x, y};
    if (source_id < 0) {
        // Emptying a cell that was already empty signals nothing.
        if (_cells.erase(at) != 0) _emit_changed();
        return;
    }
    const TileCell cell{source_id, atlas};
    auto it = _cells.find(at);
    if (it != _cells.end() && it->second == cell) return;
    _cells[at] = cell;
    _emit_changed();
}

TileCell TileLayer::get_cell(int x, int y) const {
    auto it = _cells.find({x, y});
    return it == _cells.end() ? TileCell{} : it->second;
}

void TileLayer::clear() {
    if (_cells.empty()) return;
    _cells.clear();
    _emit_changed();
}

std::vector<TileCoords> TileLayer::used_cells() const {
    std::vector<TileCoords> out;
    out.reserve(_cells.size());
    for (const auto& [at, cell] : _cells) out.push_back(at);
    return out;
}

Rect2 TileLayer::used_rect() const {
    if (_cells.empty()) return {};
    // The map is sorted by row, so its first and last keys give the row range; columns need the
    // full scan.
    int x0 = std::numeric_limits<int>::max(), x1 = std::numeric_limits<int>::min();
    const int y0 = _cells.begin()->first.y, y1 = _cells.rbegin()->first.y;
    for (const auto& [at, cell] : _cells) {
        x0 = std::min(x0, at.x);
        x1 = std::max(x1, at.x);
    }
    // Both ends are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
    return Rect2(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                 static_cast<float>(y1 - y0 + 1));
}

void TileLayer::for_each_cell(const std::function<void(TileCoords, const TileCell&)>& fn) const {
    // `fn` must not erase the cell it is visiting, as that would invalidate the loop's iterator.
    for (const auto& [at, cell] : _cells) fn(at, cell);
}

Vector2 TileLayer::map_to_local(TileCoords cell) const {
    // Without a tile set, cells count as 16 px, here and in local_to_map(). Cell (-1, 0) then has
    // its centre at (-8, 8).
    const TileCoords size = _tile_set ? _tile_set->tile_size() : TileCoords{16, 16};
    return {(static_cast<float>(cell.x) + 0.5f) * static_cast<float>(size.x),
            (static_cast<float>(cell.y) + 0.5f) * static_cast<float>(size.y)};
}

TileCoords TileLayer::local_to_map(Vector2 local) const {
    const TileCoords size = _tile_set ? _tile_set->tile_size() : TileCoords{16, 16};
    // Rounds down, not towards zero: with 16 px cells, x = -1 lies in column -1, where a plain
    // cast would give column 0.
    return {static_cast<int>(std::floor(local.x / static_cast<float>(size.x))),
            static_cast<int>(std::floor(local.y / static_cast<float>(size.y)))};
}

void TileLayer::set_collision_enabled(bool enabled) {
    if (_collision_enabled == enabled) return;
    _collision_enabled = enabled;
    _emit_changed();
}

Bytes TileLayer::tile_data() const {
    Bytes out;
    out.reserve(TILE_DATA_HEADER + _cells.size() * TILE_DATA_CELL);
    out.push_back(TILE_DATA_VERSION);
    const size_t count_at = out.size();
    // Leaves room for the count, which is known only after the loop because skipped cells are not
    // counted.
    out.resize(out.size() + 4);
    uint32_t count = 0;
    for (const auto& [at, cell] : _cells) {
        if (!fits_i16(at.x) || !fits_i16(at.y) || !fits_i16(cell.source_id) ||
            !fits_i16(cell.atlas.x) || !fits_i16(cell.atlas.y)) {
            Log::error("TileLayer: cell (%d, %d) does not fit the tile data format, skipped", at.x,
                       at.y);
            continue;
        }
        put_i16(out, at.x);
        put_i16(out, at.y);
        put_i16(out, cell.source_id);
        put_i16(out, cell.atlas.x);
        put_i16(out, cell.atlas.y);
        ++count;
    }
    // Low byte first: 300 cells are stored as 2c 01 00 00.
    for (int i = 0; i < 4; ++i) out[count_at + i] = static_cast<uint8_t>(count >> (8 * i));
    return out;
}

void TileLayer::set_tile_data(const Bytes& data) {
    if (data.empty()) {
        clear();
        return;
    }
    if (data.size() < TILE_DATA_HEADER || data[0] != TILE_DATA_VERSION) {
        Log::error("TileLayer: tile data has an unknown format");
        return;
    }
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(data[1 + i]) << (8 * i);
    // The length must match the count exactly: 25 bytes hold 2 cells. This also keeps every
    // get_i16() below inside the buffer.
    if ((data.size() - TILE_DATA_HEADER) / TILE_DATA_CELL != count ||
        (data.size() - TILE_DATA_HEADER) % TILE_DATA_CELL != 0) {
        Log::error("TileLayer: tile data holds %zu bytes, not %u cells", data.size(), count);
        return;
    }
    std::map<TileCoords, TileCell, TileCoordsRowMajor> cells;
    for (size_t at = TILE_DATA_HEADER; at < data.size(); at += TILE_DATA_CELL) {
        const TileCoords where{get_i16(data, at), get_i16(data, at + 2)};
        const TileCell cell{get_i16(data, at + 4), {get_i16(data, at + 6), get_i16(data, at + 8)}};
        // Entries with a negative source id are dropped, so the map holds only used cells; if a
        // position is repeated, the last such entry wins.
        if (cell.source_id >= 0) cells[where] = cell;
    }
    // Swapped in whole, so listeners get one signal for the full load.
    _cells = std::move(cells);
    _emit_changed();
}

void TileLayer::_transform_changed() {
    transform_changed.emit();
}

void TileLayer::_emit_changed() {
    // Set before the signal, so a listener that causes a draw gets a rebuilt table.
    _draw_table_stale = true;
    changed.emit();
}

}  // namespace tarvik
