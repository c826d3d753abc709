// The file form of a tile set: a data record whose fields are plain lists and objects, so the
// generic record reader loads it and a diff of a rebuilt set reads like the set itself:
//   {"type": "TileSet", "tile_size": [16, 16],
//    "physics_layers": [{"collision_layer": 1, "collision_mask": 0}],
//    "terrain_sets": [{"mode": 2, "terrains": [{"name": "ground", "color": {"$color": [...]}}]}],
//    "sources": [{"id": 0, "texture": "assets/x", "region_size": [16, 16],
//                 "tiles": [{"atlas": [0, 0], "polygons": [{"layer": 0, "one_way": false,
//                            "points": [-8.0, -8.0, ...]}], "terrain_set": 0, "terrain": 0,
//                            "peering": [-1, 0, 0, 0], "probability": 1.0}]}]}
#include <utility>

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/render/tile_set.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

namespace {

// A set larger than this is surely a broken file; it also bounds what a file can make us build.
constexpr int64_t MAX_SOURCES = 64;
// A list of exactly this length still passes; only a longer one is refused.
constexpr int64_t MAX_TILES_PER_SOURCE = 65536;
// Limits both the number of terrain sets and the number of terrains within one set.
constexpr int64_t MAX_TERRAINS = 64;
// Upper bound for both halves of a pair: tile size, region size and atlas cell.
constexpr int64_t MAX_COORD = 32767;

Array pair(int a, int b) {
    return Array{Variant(static_cast<int64_t>(a)), Variant(static_cast<int64_t>(b))};
}

// The range is tested on the 64-bit value before narrowing, so 4294967297 is refused instead of
// wrapping to 1. A FLOAT is refused even when it is whole. On failure `out` keeps its old value.
bool read_int(const Variant& v, int64_t lo, int64_t hi, int& out) {
    if (!v.is(VariantType::INT)) return false;
    const int64_t n = v.to_int();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

// Takes INT as well as FLOAT, so a coordinate held as 8 reads the same as 8.0.
bool read_number(const Variant& v, float& out) {
    if (v.is(VariantType::INT)) {
        out = static_cast<float>(v.to_int());
        return true;
    }
    if (!v.is(VariantType::FLOAT)) return false;
    out = static_cast<float>(v.to_float());
    return true;
}

// `lo` is 1 for sizes and 0 for atlas cells. Use `out` only when this returns true: for [16, 0]
// with `lo` 1, x is already 16 when y fails.
bool read_pair(const Variant& v, int64_t lo, TileCoords& out) {
    if (!v.is(VariantType::ARRAY) || v.as_array().size() != 2) return false;
    const Array& a = v.as_array();
    return read_int(a[0], lo, MAX_COORD, out.x) && read_int(a[1], lo, MAX_COORD, out.y);
}

// A missing key and an entry that is not a dictionary both give nil, which then fails the caller's
// type check, so callers need no separate test for presence. The result refers into `entry` or to
// the shared static nil; keep it no longer than `entry` lives unchanged.
const Variant& field(const Variant& entry, const char* name) {
    static const Variant none;
    if (!entry.is(VariantType::DICTIONARY)) return none;
    const Variant* found = entry.as_dictionary().find(Variant(name));
    return found ? *found : none;
}

// Returns false so that a reader can log and leave in one statement. The message promises an
// untouched set, so call it before assigning any member.
bool fail(const char* what) {
    Log::error("TileSet: %s; the set is left as it was", what);
    return false;
}

// Points are flattened to alternating x and y: (-8, -8), (8, -8) becomes [-8, -8, 8, -8].
// read_polygon pairs them up again.
Variant polygon_value(int layer, const TileCollisionPolygon& polygon) {
    Array points;
    for (const Vector2& p : polygon.points) {
        points.emplace_back(static_cast<double>(p.x));
        points.emplace_back(static_cast<double>(p.y));
    }
    Dictionary out;
    out.set("layer", static_cast<int64_t>(layer));
    out.set("one_way", polygon.one_way);
    out.set("points", std::move(points));
    return out;
}

Variant tile_value(TileCoords atlas, const TileData& tile) {
    Dictionary out;
    out.set("atlas", pair(atlas.x, atlas.y));
    Array polygons;
    // Polygons of all layers go into one list, so each entry has to carry its own layer number.
    for (int layer = 0; layer < tile.used_physics_layers(); ++layer) {
        for (int i = 0; i < tile.collision_polygon_count(layer); ++i) {
            polygons.push_back(polygon_value(layer, *tile.collision_polygon(layer, i)));
        }
    }
    // Left out when empty; read_source accepts a tile without this key.
    if (!polygons.empty()) out.set("polygons", std::move(polygons));
    // A negative terrain set means the tile has none. The keys below are then omitted, and
    // read_terrain takes the missing "terrain_set" as the sign for that.
    if (tile.terrain_set() >= 0) {
        out.set("terrain_set", static_cast<int64_t>(tile.terrain_set()));
        out.set("terrain", static_cast<int64_t>(tile.terrain()));
        Array peering;
        // Peering is stored by position in the numeric order of TileSide, so renumbering that enum
        // would change the meaning of saved files.
        for (int side = 0; side < TileData::SIDE_COUNT; ++side) {
            peering.emplace_back(static_cast<int64_t>(tile.peering(static_cast<TileSide>(side))));
        }
        out.set("peering", std::move(peering));
        out.set("probability", static_cast<double>(tile.probability()));
    }
    return out;
}

bool read_polygon(const Variant& entry, TileData& tile) {
    int layer = 0;
    // Checked against the engine's limit, not against the layers this set has, so sources can be
    // read before or after the physics layers.
    if (!read_int(field(entry, "layer"), 0, TileData::MAX_PHYSICS_LAYERS - 1, layer)) {
        return fail("a collision polygon names no valid physics layer");
    }
    // The even count is what makes a[i + 1] valid in the loop. An empty list passes this test and
    // is left for add_collision_polygon to judge.
    const Variant& points = field(entry, "points");
    if (!points.is(VariantType::ARRAY) || points.as_array().size() % 2 != 0) {
        return fail("a collision polygon's points are not a list of x, y numbers");
    }
    std::vector<Vector2> vertices;
    const Array& a = points.as_array();
    for (size_t i = 0; i < a.size(); i += 2) {
        Vector2 p;
        if (!read_number(a[i], p.x) || !read_number(a[i + 1], p.y)) {
            return fail("a collision polygon's points are not a list of x, y numbers");
        }
        vertices.push_back(p);
    }
    // Optional: a missing or non-boolean value counts as false. A negative index from
    // add_collision_polygon means it refused the shape, and fail() then supplies the false result.
    const Variant& one_way = field(entry, "one_way");
    return tile.add_collision_polygon(layer, std::move(vertices),
                                      one_way.is(VariantType::BOOL) && one_way.to_bool()) >= 0 ||
           fail("a collision polygon is unusable");
}

bool read_terrain(const Variant& entry, TileData& tile) {
    // Without a terrain set the tile keeps its defaults and its other terrain keys are not looked
    // at.
    if (field(entry, "terrain_set").is_nil()) return true;
    int set = 0, terrain = 0;
    // The set must be 0 or more, but the terrain may be -1.
    if (!read_int(field(entry, "terrain_set"), 0, MAX_TERRAINS, set) ||
        !read_int(field(entry, "terrain"), -1, MAX_TERRAINS, terrain)) {
        return fail("a tile names no valid terrain");
    }
    tile.set_terrain(set, terrain);
    const Variant& peering = field(entry, "peering");
    // The length is settled before indexing by side; a list that is too long is refused as well.
    if (!peering.is(VariantType::ARRAY) || peering.as_array().size() != TileData::SIDE_COUNT) {
        return fail("a tile's peering is not a list of four terrains");
    }
    for (int side = 0; side < TileData::SIDE_COUNT; ++side) {
        int peer = 0;
        if (!read_int(peering.as_array()[static_cast<size_t>(side)], -1, MAX_TERRAINS, peer)) {
            return fail("a tile's peering is not a list of four terrains");
        }
        tile.set_peering(static_cast<TileSide>(side), peer);
    }
    // The initial 1.0 is no fallback: once "terrain_set" is present, a missing probability fails
    // the read.
    float probability = 1.0f;
    if (!read_number(field(entry, "probability"), probability)) {
        return fail("a tile's probability is not a number");
    }
    tile.set_probability(probability);
    return true;
}

// Builds the source in a local pointer and moves it to `out` only at the end, so an error in a
// late tile frees the partly built source. `id` may already be written when this returns false.
bool read_source(const Variant& entry, int& id, std::unique_ptr<TileAtlasSource>& out) {
    const Variant& texture = field(entry, "texture");
    TileCoords region;
    // Ids run from 0 to MAX_SOURCES - 1, that is 0 to 63, and both region sides must be at least
    // 1.
    if (!read_int(field(entry, "id"), 0, MAX_SOURCES - 1, id) || !texture.is(VariantType::STRING) ||
        !read_pair(field(entry, "region_size"), 1, region)) {
        return fail("a source lacks its id, texture or region size");
    }
    auto source = std::make_unique<TileAtlasSource>(texture.as_string(), region);
    const Variant& tiles = field(entry, "tiles");
    if (!tiles.is(VariantType::ARRAY) ||
        static_cast<int64_t>(tiles.as_array().size()) > MAX_TILES_PER_SOURCE) {
        return fail("a source's tiles are not a list");
    }
    for (const Variant& t : tiles.as_array()) {
        TileCoords atlas;
        if (!read_pair(field(t, "atlas"), 0, atlas)) return fail("a tile lacks its atlas cell");
        TileData* tile = source->create_tile(atlas);
        // Anything but a list is treated as no polygons, whereas one bad polygon inside a list
        // rejects the whole source.
        const Variant& polygons = field(t, "polygons");
        if (polygons.is(VariantType::ARRAY)) {
            for (const Variant& p : polygons.as_array()) {
                if (!read_polygon(p, *tile)) return false;
            }
        }
        if (!read_terrain(t, *tile)) return false;
    }
    out = std::move(source);
    return true;
}

}  // namespace

// save() writes from this same property list, so a field bound here with a getter and setter can
// be both saved and loaded. No setter compares its value with another field, which leaves them
// free to run in any order.
void TileSet::bind(ClassBuilder<TileSet>& b) {
    b.property("tile_size", &TileSet::tile_size_value, &TileSet::set_tile_size_value)
        .property("physics_layers", &TileSet::physics_layers_value,
                  &TileSet::set_physics_layers_value)
        .property("terrain_sets", &TileSet::terrain_sets_value, &TileSet::set_terrain_sets_value)
        .property("sources", &TileSet::sources_value, &TileSet::set_sources_value);
}

Array TileSet::tile_size_value() const {
    return pair(_tile_size.x, _tile_size.y);
}

void TileSet::set_tile_size_value(Array value) {
    TileCoords size;
    // Wrapped back into a Variant because read_pair checks type and length itself.
    if (!read_pair(Variant(std::move(value)), 1, size)) {
        fail("tile_size is not two positive whole numbers");
        return;
    }
    // Goes through the ordinary setter, which stores the size and emits the change.
    set_tile_size(size);
}

Array TileSet::physics_layers_value() const {
    Array out;
    for (const TilePhysicsLayer& layer : _physics_layers) {
        Dictionary d;
        // Widened to 64 bits so that a mask with its top bit set is written as a positive number.
        d.set("collision_layer", static_cast<int64_t>(layer.collision_layer));
        d.set("collision_mask", static_cast<int64_t>(layer.collision_mask));
        out.emplace_back(std::move(d));
    }
    return out;
}

void TileSet::set_physics_layers_value(Array value) {
    if (static_cast<int>(value.size()) > TileData::MAX_PHYSICS_LAYERS) {
        fail("too many physics layers");
        return;
    }
    // Collected aside and moved in once every entry has passed, so a bad third layer does not
    // leave two new ones behind.
    std::vector<TilePhysicsLayer> layers;
    for (const Variant& entry : value) {
        const Variant& layer = field(entry, "collision_layer");
        const Variant& mask = field(entry, "collision_mask");
        // read_int would not do here: its result is an int, and a full mask of 4294967295 exceeds
        // that range.
        if (!layer.is(VariantType::INT) || !mask.is(VariantType::INT) || layer.to_int() < 0 ||
            mask.to_int() < 0 || layer.to_int() > 0xffffffffll || mask.to_int() > 0xffffffffll) {
            fail("a physics layer lacks its 32-bit collision layer or mask");
            return;
        }
        layers.push_back(
            {static_cast<uint32_t>(layer.to_int()), static_cast<uint32_t>(mask.to_int())});
    }
    // One signal covers the whole replacement, not one per layer.
    _physics_layers = std::move(layers);
    emit_changed();
}

Array TileSet::terrain_sets_value() const {
    Array out;
    for (const TileTerrainSet& set : _terrain_sets) {
        Array terrains;
        for (const TileTerrain& t : set.terrains) {
            Dictionary d;
            d.set("name", t.name);
            d.set("color", t.color);
            terrains.emplace_back(std::move(d));
        }
        Dictionary d;
        d.set("mode", static_cast<int64_t>(set.mode));
        d.set("terrains", std::move(terrains));
        out.emplace_back(std::move(d));
    }
    return out;
}

// Accepts or rejects the list as a whole, like the physics layers: `sets` replaces the member only
// after the last terrain is checked.
void TileSet::set_terrain_sets_value(Array value) {
    if (static_cast<int64_t>(value.size()) > MAX_TERRAINS) {
        fail("too many terrain sets");
        return;
    }
    std::vector<TileTerrainSet> sets;
    for (const Variant& entry : value) {
        int mode = 0;
        const Variant& terrains = field(entry, "terrains");
        // The 0 to 2 range matches the values of TerrainMode and makes the cast below yield a
        // named mode.
        if (!read_int(field(entry, "mode"), 0, 2, mode) || !terrains.is(VariantType::ARRAY) ||
            static_cast<int64_t>(terrains.as_array().size()) > MAX_TERRAINS) {
            fail("a terrain set lacks its mode or terrains");
            return;
        }
        TileTerrainSet set{static_cast<TerrainMode>(mode), {}};
        for (const Variant& t : terrains.as_array()) {
            const Variant& name = field(t, "name");
            const Variant& color = field(t, "color");
            // The colour must already be a COLOR value here; a plain list of numbers is refused.
            if (!name.is(VariantType::STRING) || !color.is(VariantType::COLOR)) {
                fail("a terrain lacks its name or colour");
                return;
            }
            set.terrains.push_back({name.as_string(), color.to_color()});
        }
        sets.push_back(std::move(set));
    }
    _terrain_sets = std::move(sets);
    emit_changed();
}

Array TileSet::sources_value() const {
    Array out;
    // Map order writes sources by increasing id, whatever order they were added in, which keeps
    // diffs small.
    for (const auto& [id, source] : _sources) {
        Array tiles;
        for (TileCoords atlas : source->tile_ids()) {
            // Dereferenced without a test: relies on tile_ids() naming only cells that tile()
            // finds.
            tiles.push_back(tile_value(atlas, *source->tile(atlas)));
        }
        Dictionary d;
        d.set("id", static_cast<int64_t>(id));
        d.set("texture", source->texture_path());
        d.set("region_size", pair(source->region_size().x, source->region_size().y));
        d.set("tiles", std::move(tiles));
        out.emplace_back(std::move(d));
    }
    return out;
}

void TileSet::set_sources_value(Array value) {
    if (static_cast<int64_t>(value.size()) > MAX_SOURCES) {
        fail("too many sources");
        return;
    }
    std::map<int, std::unique_ptr<TileAtlasSource>> sources;
    for (const Variant& entry : value) {
        int id = 0;
        std::unique_ptr<TileAtlasSource> source;
        // read_source has already logged the reason, so a second message would be noise.
        if (!read_source(entry, id, source)) return;
        // Needed because the assignment below would silently replace the earlier source.
        if (sources.count(id) != 0) {
            fail("two sources have one id");
            return;
        }
        sources[id] = std::move(source);
    }
    // Destroys the old sources, so pointers obtained from source() or tile_data() are dead from
    // here on. Listeners of the signal must look theirs up again.
    _sources = std::move(sources);
    emit_changed();
}

FileStatus TileSet::save(std::string_view path) const {
    // Checked first, because the path is about to be joined to the data root.
    if (!ResourcePath::check(path, "TileSet")) return {"invalid resource path"};
    Dictionary record;
    record.set("type", class_name());
    for (const PropertyInfo* p : property_list()) {
        // Skips properties that are not stored, and those lacking a getter or setter, since they
        // could not make the round trip.
        if (p->stored() && p->get && p->set) record.set(p->name, p->get(*this));
    }
    // The suffix is appended as text, so a dot in the name survives: "a.b" becomes "a.b.json".
    const std::filesystem::path file = ResourceLoader::data_root() / (std::string(path) + ".json");
    // If the write fails, the cached copy is kept and the error goes back to the caller.
    FileStatus status =
        FileSystem::write_text(file.string(), to_json(record, {"\t", false}) + "\n");
    // A cached copy would now differ from the file.
    if (status.ok()) ResourceLoader::forget(path);
    return status;
}

}  // namespace tarvik
