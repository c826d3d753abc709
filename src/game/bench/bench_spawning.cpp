// Bench: spawning on either side, the bosses, the freeze cheat and clearing the floor.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/kinematic_body.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/bench/bench.h"
#include "game/bench/bench_catalog.h"
#include "game/bosses/arena_boss.h"
#include "game/bosses/machine_boss.h"
#include "game/components/health_component.h"
#include "game/enemies/enemy.h"
#include "game/level_objects/enemy_scene_catalog.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/pools.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"

namespace tarvik {

namespace {

constexpr const char* THAW_META = "bench_thaw_on_death";
constexpr const char* FROZEN_META = "bench_frozen";
constexpr float ARMOR_LIFT = 80.0f;
constexpr float TANK_EDGE = 60.0f;

// The two boss types are tested separately, so a further kind of boss has to be added here as well
// as in health_of and in the active check of _remove_bosses.
bool is_boss(const Node* node) {
    return dynamic_cast<const ArenaBoss*>(node) != nullptr ||
           dynamic_cast<const MachineBoss*>(node) != nullptr;
}

// The node must not be null. Types that are not known here are searched for a child named
// HealthComponent, and the result can be null, so callers have to test it.
HealthComponent* health_of(Node* node) {
    if (auto* enemy = dynamic_cast<Enemy*>(node)) return enemy->health;
    if (auto* boss = dynamic_cast<ArenaBoss*>(node)) return boss->health();
    if (auto* boss = dynamic_cast<MachineBoss*>(node)) return boss->health();
    return node->get_node_as<HealthComponent>("HealthComponent");
}

void set_number(Node* node, const char* name, double value) {
    // Properties the node lacks are skipped, which lets spawn_boss send the same settings to
    // bosses of different types.
    if (node->has_property(name)) node->set(name, Variant(value));
}

}  // namespace

Node* Bench::_entities() const {
    return get_node("Entities");
}

int Bench::live_spawns() const {
    const Node* entities = _entities();
    if (!entities) return 0;
    // A node queued for deletion stays a child until it is really freed. Leaving it out gives its
    // place back at once, which spawn_boss relies on after removing the old boss.
    return static_cast<int>(std::count_if(
        entities->children().begin(), entities->children().end(),
        [](const std::unique_ptr<Node>& child) { return !child->is_queued_for_deletion(); }));
}

bool Bench::_room_for(int count, const char* what) {
    // The group is accepted or refused as a whole. With a limit of 12, ten live spawns leave room
    // for 2 more, while a request for 3 is refused and adds none.
    if (live_spawns() + count <= max_spawns) return true;
    Log::error("Bench: %d live spawns already, %s refused (the most is %d)", live_spawns(), what,
               max_spawns);
    _show_notice(REFUSED_TEXT);
    return false;
}

// Index 0 stands at the edge and each further one is shifted by group_spacing against the sign of
// side. With side 1 at the right edge, width 640, margin 40 and spacing 30, the indices 0, 1 and 2
// give 600, 570 and 540.
float Bench::spawn_x(int side, int index) const {
    const double edge = side == SIDE_LEFT ? spawn_margin : width - spawn_margin;
    return static_cast<float>(edge - side * group_spacing * index);
}

Node* Bench::_instance(const std::string& scene_path, Vector2 at, Node* parent) {
    auto scene = ResourceLoader::load_as<SceneAsset>(scene_path);
    std::unique_ptr<Node> made = scene ? scene->create() : nullptr;
    auto* placed = dynamic_cast<Transformable*>(made.get());
    // Checked while made still owns the node, so returning early destroys it.
    if (!placed || !parent) {
        Log::error("Bench: cannot spawn %s", scene_path.c_str());
        return nullptr;
    }
    // Placed before it joins the tree, so the node is never in the scene at its default position.
    // Afterwards the parent owns it and the returned pointer is only a reference.
    placed->set_position(at);
    return parent->add_child(std::move(made));
}

// Returns the enemies that were added, empty when there is no room or the id resolves to no scene.
std::vector<Node*> Bench::spawn_enemy(const std::string& id, int side, int count) {
    std::vector<Node*> spawned;
    Node* entities = _entities();
    if (!entities || !_room_for(count, "an enemy")) return spawned;
    auto scene = EnemySceneCatalog::resolve(id);
    if (!scene) return spawned;
    const auto flyer = flyer_heights.find(id);
    // Flyers with an entry in flyer_heights use that height; everything else stands on the ground.
    const float y = flyer != flyer_heights.end() ? static_cast<float>(flyer->second) : GROUND_Y;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Node> made = scene->create();
        auto* body = dynamic_cast<Transformable*>(made.get());
        // All copies come from one scene, so if the first cannot be positioned the others would
        // fail too.
        if (!body) break;
        body->set_position({spawn_x(side, i), y});
        if (auto* enemy = dynamic_cast<Enemy*>(made.get())) {
            // Set before add_child, so that the enemy already has its facing and range when it
            // enters the tree. The negated side turns it away from its own edge, towards the
            // middle.
            enemy->start_facing = -side;
            enemy->awareness_range = enemy_awareness_range;
        }
        Node* added = entities->add_child(std::move(made));
        // Applied at once, so an enemy spawned under the freeze cheat does not get to act first.
        _apply_freeze(added);
        spawned.push_back(added);
    }
    return spawned;
}

std::vector<Node*> Bench::spawn_hostage(int side, int count) {
    std::vector<Node*> spawned;
    if (!_room_for(count, "a hostage")) return spawned;
    for (int i = 0; i < count; ++i) {
        // A copy that fails is left out, so the result can be shorter than count.
        if (Node* made =
                _instance(BenchCatalog::HOSTAGE_SCENE, {spawn_x(side, i), GROUND_Y}, _entities())) {
            spawned.push_back(made);
        }
    }
    return spawned;
}

Node* Bench::spawn_armor(int side) {
    if (!_room_for(1, "an armour pickup")) return nullptr;
    return _instance(BenchCatalog::ARMOR_SCENE, {spawn_x(side), GROUND_Y - ARMOR_LIFT},
                     _entities());
}

MiniTank* Bench::spawn_tank(int side) {
    Node* entities = _entities();
    if (!entities || !_room_for(1, "a tank")) return nullptr;
    auto scene = ResourceLoader::load_as<SceneAsset>(BenchCatalog::MINI_TANK_SCENE);
    std::unique_ptr<Node> made = scene ? scene->create() : nullptr;
    auto* tank = dynamic_cast<MiniTank*>(made.get());
    if (!tank) {
        Log::error("Bench: cannot spawn %s", BenchCatalog::MINI_TANK_SCENE);
        return nullptr;
    }
    tank->start_facing = -side;
    const float high = static_cast<float>(width) - TANK_EDGE;
    // std::clamp needs its upper bound to be no lower than its lower one. On a bench 100 wide,
    // high would be 40, so the max raises it to 60 and the tank stands at 60; at width 640 the
    // range is 60 to 580.
    tank->set_position({std::clamp(spawn_x(side), TANK_EDGE, std::max(TANK_EDGE, high)), GROUND_Y});
    entities->add_child(std::move(made));
    // The pointer stays valid after the move, since only the ownership went to Entities and the
    // tank itself did not change its address.
    return tank;
}

// Takes the nearest free, intact tank by horizontal distance. When there is none, it spawns one
// and leaves the boarding pending.
void Bench::board_tank() {
    Player* player = get_player_node();
    if (!player || !player->is_alive()) return;
    MiniTank* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Node* node : graph()->nodes_in_group("vehicle")) {
        auto* tank = dynamic_cast<MiniTank*>(node);
        if (!tank || tank->driver() || tank->destroyed()) continue;
        const float gap = std::abs(tank->global_position().x - player->global_position().x);
        if (gap < best) {
            best = gap;
            nearest = tank;
        }
    }
    if (!nearest) {
        // The new tank comes from the side farther from the player: at width 640, a player at x
        // 400 is past 320 and gets it on the left.
        const bool right_half = player->global_position().x > width / 2.0;
        // The tank settles in its first step before it can take a driver.
        if (spawn_tank(right_half ? SIDE_LEFT : SIDE_RIGHT)) _board_pending = true;
        return;
    }
    if (player->input_enabled) nearest->board(player);
}

Node* Bench::spawn_boss(const std::string& id) {
    const BenchBoss row = BenchCatalog::boss(id);
    Node* entities = _entities();
    // An unknown id ends here, before the current boss is touched.
    if (row.empty() || !entities) return nullptr;
    // Comes before the room check, so the boss being replaced does not count against the limit.
    _remove_bosses();
    if (!_room_for(1, "a boss")) return nullptr;
    auto scene = ResourceLoader::load_as<SceneAsset>(row.scene);
    std::unique_ptr<Node> made = scene ? scene->create() : nullptr;
    auto* boss = dynamic_cast<Transformable*>(made.get());
    if (!boss) {
        Log::error("Bench: cannot spawn the boss %s", row.scene.c_str());
        return nullptr;
    }
    boss->set_position(
        {static_cast<float>(width - row.lock_gap), static_cast<float>(GROUND_Y - row.height)});
    // All properties are set before add_child, so the boss starts up with them. The arena edge and
    // ground height come after the row's own values and win over an equal name there.
    for (const auto& [name, value] : row.props) set_number(boss, name.c_str(), value);
    // A machine boss's own arena edge, which bounds its aim and its moves, is the bench's edge.
    set_number(boss, "arena_lock_offset", row.lock_gap);
    set_number(boss, "ground_y", GROUND_Y);
    Node* added = entities->add_child(std::move(made));
    Player* player = get_player_node();
    if (player && player->input_enabled) {
        // Moves the player near the left edge, away from the boss, and keeps the height. A player
        // without input is left where they are.
        player->set_global_position(
            {static_cast<float>(spawn_margin + 20.0), player->global_position().y});
    }
    _apply_freeze(added);
    // The boss stands idle until the timer runs out. Remembering it lets _remove_bosses stop that
    // timer if the boss is taken away first.
    _pending_boss = added;
    _boss_activation.start(boss_activation_delay);
    return added;
}

// The bosses are gathered first and handled afterwards, so a listener of boss_defeated that
// changes the children of Entities cannot upset the walk over them.
void Bench::_remove_bosses() {
    Node* entities = _entities();
    if (!entities) return;
    Events* events = Services::of(this).events();
    std::vector<Node*> bosses;
    for (const auto& child : entities->children()) {
        if (is_boss(child.get()) && !child->is_queued_for_deletion()) bosses.push_back(child.get());
    }
    for (Node* boss : bosses) {
        bool active = false;
        if (auto* arena = dynamic_cast<ArenaBoss*>(boss)) active = arena->is_active();
        if (auto* machine = dynamic_cast<MachineBoss*>(boss)) active = machine->is_active;
        // The HUD and every other listener close the fight.
        if (events && active && boss->is_in_group("boss")) events->boss_defeated.emit(boss);
        if (_pending_boss.get() == boss) {
            _pending_boss = nullptr;
            _boss_activation.stop();
        }
        boss->queue_free();
    }
}

// Brings one node in line with ai_frozen, in either direction, and can be called repeatedly. Nodes
// that are neither enemy nor boss are left alone.
void Bench::_apply_freeze(Node* node) {
    if (!node) return;
    const bool freezable =
        dynamic_cast<Enemy*>(node) != nullptr || node->is_in_group("boss") || is_boss(node);
    if (!freezable) return;
    HealthComponent* health = health_of(node);
    // A dead node counts as not frozen, so its death can play out; a node without health is frozen
    // like a living one.
    const bool frozen = ai_frozen && !(health && health->is_dead());
    if (frozen) {
        for (const char* name : {"StateMachine", "SpriteAnimator"}) {
            if (Node* part = node->get_node(name)) part->set_process_mode(ProcessMode::DISABLED);
        }
        node->set_physics_process(false);
        // Marks the node as frozen by the bench, which is the condition _thaw checks before it
        // switches anything back on.
        node->set_meta(FROZEN_META, Variant(true));
        if (auto* body = dynamic_cast<KinematicBody*>(node)) body->set_velocity({});
    } else {
        // Only what the bench froze is switched back: a node's own choices stay as they are.
        _thaw(node);
    }
    // Connected once per node, even while the cheat is off, so that a later freeze is covered too.
    // The mark keeps repeated calls from adding a second handler.
    if (health && !node->has_meta(THAW_META)) {
        node->set_meta(THAW_META, Variant(true));
        Ref<Node> held = node;
        // A frozen enemy or boss still plays its whole death.
        health->died.connect(
            [this, held](const HitRef&) {
                // Deferred, so the thaw runs after the death signal has been dealt with. The Ref
                // covers a node that is freed in between.
                graph()->call_deferred(
                    [this, held] {
                        if (Node* alive = held.get()) _thaw(alive);
                    },
                    this);
            },
            this);
    }
}

void Bench::_thaw(Node* node) {
    if (!node->has_meta(FROZEN_META)) return;
    node->remove_meta(FROZEN_META);
    for (const char* name : {"StateMachine", "SpriteAnimator"}) {
        if (Node* part = node->get_node(name)) part->set_process_mode(ProcessMode::INHERIT);
    }
    node->set_physics_process(true);
}

void Bench::set_ai_frozen(bool value) {
    // Set before the walk, because _apply_freeze reads the field to decide between freezing and
    // thawing.
    ai_frozen = value;
    if (Node* entities = _entities()) {
        for (const auto& child : entities->children()) _apply_freeze(child.get());
    }
    settings_changed.emit();
}

void Bench::_on_node_added(Node* node) {
    // Only direct children of Entities are handled, so parts nested inside a spawned node do not
    // each schedule a call.
    if (!ai_frozen || !node || node->parent() != _entities()) return;
    Ref<Node> held = node;
    graph()->call_deferred(
        [this, held] {
            if (Node* alive = held.get()) _apply_freeze(alive);
        },
        this);
}

void Bench::clear_spawns() {
    for (Node* node : graph()->nodes_in_group("vehicle")) {
        auto* tank = dynamic_cast<MiniTank*>(node);
        // Drivers get out first, before the tanks under Entities are queued for deletion below.
        if (tank && tank->driver()) tank->exit_vehicle();
    }
    // Runs before the general sweep, so that an active boss is still reported as defeated and a
    // pending activation is stopped.
    _remove_bosses();
    if (Node* entities = _entities()) {
        for (const auto& child : entities->children()) child->queue_free();
    }
    if (Pools* pools = Services::of(this).pools()) pools->release_all();
}

}  // namespace tarvik
